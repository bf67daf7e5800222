#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

// How an X server wants a window's pixels in a ZPixmap image: bits per pixel,
// row padding, byte order, and where the visual keeps each channel.
struct X11PixelLayout {
    int BitsPerPixel = 32;
    int ScanlinePad = 32;
    bool MostSignificantFirst = false;
    std::uint32_t RedMask = 0xff0000;
    std::uint32_t GreenMask = 0x00ff00;
    std::uint32_t BlueMask = 0x0000ff;
    std::uint32_t AlphaMask = 0;  // 0 when the visual keeps no alpha

    // Whether a premultiplied ARGB32 row of this machine is already in this
    // layout, byte for byte.
    bool IsNativeArgb32() const;
    // Whether PackRows can produce it: true colour in 16, 24 or 32 bits.
    bool IsSupported() const;
    std::size_t BytesPerRow(int width) const;

    friend bool operator==(const X11PixelLayout&, const X11PixelLayout&) = default;
};

// Rows [firstRow, firstRow + rowCount) of a premultiplied ARGB32 image in
// `layout`, into `out` (resized, reused); the colours are kept to each mask's
// width, the alpha only where the layout has some.
void PackRows(const QImage& image, int firstRow, int rowCount, const X11PixelLayout& layout,
              std::vector<std::uint8_t>& out);
// The same for columns [firstColumn, firstColumn + width) of those rows.
void PackRows(const QImage& image, int firstRow, int rowCount, int firstColumn, int width,
              const X11PixelLayout& layout, std::vector<std::uint8_t>& out);
