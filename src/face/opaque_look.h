#pragma once

#include <QRgb>

// How the face looks where no compositing manager blends the window with what
// lies beneath: the server shows each pixel's colour bytes as they are, inside
// the window's bounding shape. Premultiplied edges (a text's anti-aliasing, a
// translucent disc) would show dark there, so such a pixel is shown in its own
// colour instead, and pixels too faint to be worth showing are left out of the
// shape. The default scale (alpha 0x77) keeps its pixels that the line covers
// at least half.
inline constexpr int kOpaqueLookMinAlpha = 0x3C;

// One premultiplied pixel as the window shows it: as it is where a compositing
// manager blends it, else in the opaque look.
inline QRgb ShownPixel(QRgb p, bool compositor) {
    if (compositor) {
        return p;
    }
    const int alpha = qAlpha(p);
    if (alpha < kOpaqueLookMinAlpha) {
        return 0;
    }
    return alpha == 255 ? p : (qUnpremultiply(p) | 0xFF000000u);
}
