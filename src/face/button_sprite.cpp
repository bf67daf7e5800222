/*
 * Fills or empties the button sprite; a null image from the decoder means failure.
 */
#include "face/button_sprite.h"

bool LoadButtonSprite(FaceGraphics& graphics, const QByteArray& encoded, ButtonSprite& sprite) {
    sprite.Image = graphics.DecodeImage(encoded);
    return sprite.Image != nullptr;
}

void DisposeImages(ButtonSprite& sprite) {
    sprite.Image.reset();
}
