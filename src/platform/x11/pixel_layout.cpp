/*
 * Converts 32-bit image pixels into the byte form an X visual expects. Each channel is scaled into
 * its mask, the four are joined into one value, and that value is written out in the layout's byte
 * order, with rows padded to the layout's boundary.
 */
#include "platform/x11/pixel_layout.h"

#include <bit>

namespace {

// One 8-bit channel placed into a mask of any width and position.
std::uint32_t Place(std::uint32_t value8, std::uint32_t mask) {
    // Without this, a missing alpha channel would give a shift of 32 below, which is undefined.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Narrow masks drop low bits: 0x80 into 0xf800 becomes 16, then 0x8000. Wider ones gain zero
    // bits, so 0xff in ten bits is 0x3fc.
    const std::uint32_t scaled = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

bool X11PixelLayout::IsNativeArgb32() const {
    const bool littleEndian = std::endian::native == std::endian::little;
    // The byte order matches when exactly one of the two flags is true.
    return BitsPerPixel == 32 && MostSignificantFirst != littleEndian && RedMask == 0xff0000 &&
           GreenMask == 0x00ff00 && BlueMask == 0x0000ff &&
           (AlphaMask == 0 || AlphaMask == 0xff000000);
}

bool X11PixelLayout::IsSupported() const {
    const bool bpp = BitsPerPixel == 16 || BitsPerPixel == 24 || BitsPerPixel == 32;
    const bool pad = ScanlinePad == 8 || ScanlinePad == 16 || ScanlinePad == 32;
    return bpp && pad && RedMask != 0 && GreenMask != 0 && BlueMask != 0;
}

std::size_t X11PixelLayout::BytesPerRow(int width) const {
    const std::size_t bits =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(BitsPerPixel);
    const auto pad = static_cast<std::size_t>(ScanlinePad);
    // Rounds up to whole pad units: 3 pixels of 24 bits are 72 bits, padded at 32 to 96, so 12
    // bytes. ScanlinePad must not be zero.
    return (bits + pad - 1) / pad * pad / 8;
}

void PackRows(const QImage& image, int firstRow, int rowCount, const X11PixelLayout& layout,
              std::vector<std::uint8_t>& out) {
    PackRows(image, firstRow, rowCount, 0, image.width(), layout, out);
}

void PackRows(const QImage& image, int firstRow, int rowCount, int firstColumn, int width,
              const X11PixelLayout& layout, std::vector<std::uint8_t>& out) {
    const std::size_t stride = layout.BytesPerRow(width);
    const int bytes = layout.BitsPerPixel / 8;
    // Clears the padding bytes as well, which the loops below never write.
    out.assign(stride * static_cast<std::size_t>(rowCount), 0);
    for (int y = 0; y < rowCount; ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(image.constScanLine(firstRow + y)) + firstColumn;
        std::uint8_t* to = out.data() + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const QRgb p = from[x];
            const std::uint32_t value =
                Place(static_cast<std::uint32_t>(qRed(p)), layout.RedMask) |
                Place(static_cast<std::uint32_t>(qGreen(p)), layout.GreenMask) |
                Place(static_cast<std::uint32_t>(qBlue(p)), layout.BlueMask) |
                Place(static_cast<std::uint32_t>(qAlpha(p)), layout.AlphaMask);
            for (int b = 0; b < bytes; ++b) {
                // For 16 bits, 0x8010 goes out as 80 10 with the most significant byte first, else
                // as 10 80.
                const int shift = layout.MostSignificantFirst ? 8 * (bytes - 1 - b) : 8 * b;
                to[x * bytes + b] = static_cast<std::uint8_t>(value >> shift);
            }
        }
    }
}
