#pragma once

#include <QImage>
#include <span>

#include "face/face_graphics.h"

// How the face looks where no compositing manager blends the window with what
// lies beneath: the server shows each pixel's colour bytes as they are, inside
// the window's bounding shape. Premultiplied edges (a text's anti-aliasing, a
// translucent disc) would show dark there, so such a pixel is shown in its own
// colour instead, and pixels too faint to be worth showing are left out of the
// shape. The default scale (alpha 0x77) keeps its pixels that the line covers
// at least half.
inline constexpr int kOpaqueLookMinAlpha = 0x3C;

// Writes `rows` (image pixels) of the premultiplied `surface` into `look`: each
// pixel whose alpha is at least kOpaqueLookMinAlpha in its own colour, fully
// opaque; every other pixel transparent black. `look` is made anew (and all rows
// written) when its size or format differs from the surface's; returns true then.
bool ToOpaqueLook(const QImage& surface, std::span<const FaceRows> rows, QImage& look);
