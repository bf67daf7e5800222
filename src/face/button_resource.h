#pragma once

#include "face/button_sprite.h"

// Where the button image is compiled into the program's resources.
inline constexpr char kButtonImageResource[] = ":/CLOSE";

// Decodes the button image from the program's resources into `sprite`.
bool LoadButtonSprite(FaceGraphics& graphics, ButtonSprite& sprite);
