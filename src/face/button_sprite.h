#pragma once

#include <QByteArray>
#include <memory>

#include "face/face_graphics.h"

// The button image: three columns of 21 pixels (normal, close highlighted,
// settings highlighted), each a strip of three 21 x 21 buttons from the top:
// close, settings, move.
inline constexpr int kButtonColumnWidth = 21;
inline constexpr int kButtonStripHeight = 3 * kButtonColumnWidth;

struct ButtonSprite {
    std::unique_ptr<FaceImage> Image;  // empty: no buttons are drawn
};

// Decodes the encoded image; a failure leaves the sprite empty.
bool LoadButtonSprite(FaceGraphics& graphics, const QByteArray& encoded, ButtonSprite& sprite);
void DisposeImages(ButtonSprite& sprite);
