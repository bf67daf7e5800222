#pragma once

#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <vector>

class QImage;
struct xcb_connection_t;

// Puts a premultiplied 32-bit image (QImage::Format_ARGB32_Premultiplied) into a
// native X window with plain PutImage requests on Qt's connection. Nothing is
// waited for: Qt's backing store syncs with the server before every shared-memory
// paint, and that round trip each second wakes both of Qt's X threads.
//
// The window's depth and pixel layout are asked once per native window (one
// round trip); a window that is 32 bits deep takes the alpha as it is, a 24-bit
// one ignores it. Works on any server byte order.
class X11WindowImage {
  public:
    X11WindowImage() = default;
    ~X11WindowImage();
    X11WindowImage(const X11WindowImage&) = delete;
    X11WindowImage& operator=(const X11WindowImage&) = delete;

    // Puts rows [firstRow, firstRow + rowCount) of `image`, in native pixels, at
    // the same rows of `window`; rows outside the image are left out. False when
    // the application is not on X11, the window is gone or its pixels are not
    // laid out as 8-bit red, green and blue in 32 bits.
    bool Put(WId window, const QImage& image, int firstRow, int rowCount);

  private:
    bool Prepare(WId window);
    void Release();

    xcb_connection_t* m_connection = nullptr;
    WId m_window = 0;
    std::uint32_t m_gc = 0;
    std::uint8_t m_depth = 0;
    bool m_usable = false;
    bool m_swapBytes = false;
    std::vector<std::uint32_t> m_swapped;  // rows in the server's byte order
};
