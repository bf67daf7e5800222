/*
 * Rewrites the given rows of a premultiplied surface into a reusable second image, each pixel
 * either cleared or made fully opaque.
 */
#include "face/opaque_look.h"

#include <algorithm>

bool ToOpaqueLook(const QImage& surface, std::span<const FaceRows> rows, QImage& look) {
    const bool whole = look.size() != surface.size() || look.format() != surface.format();
    if (whole) {
        look = QImage(surface.size(), surface.format());
    }
    look.setDevicePixelRatio(surface.devicePixelRatio());
    if (look.isNull()) {
        return whole;
    }
    const FaceRows all{0, surface.height()};
    // A new QImage starts with uninitialised pixels, so converting only the caller's rows would
    // leave garbage elsewhere.
    if (whole) {
        rows = std::span<const FaceRows>(&all, 1);
    }
    const int width = surface.width();
    for (const FaceRows& band : rows) {
        // Bands are clamped to the image: rows -2 to 5 of a 4-row surface convert 0 to 3.
        for (int y = std::max(band.Top, 0); y < std::min(band.Bottom, surface.height()); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(look.scanLine(y));
            for (int x = 0; x < width; ++x) {
                to[x] = ShownPixel(from[x], false);
            }
        }
    }
    return whole;
}
