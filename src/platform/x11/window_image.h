#pragma once

#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <vector>

#include "platform/x11/pixel_layout.h"

class QImage;
class QRect;
struct xcb_connection_t;

// Puts a premultiplied 32-bit image (QImage::Format_ARGB32_Premultiplied) into a
// native X window with plain PutImage requests on Qt's connection. Nothing is
// waited for: Qt's backing store syncs with the server before every shared-memory
// paint, and that round trip each second wakes both of Qt's X threads.
//
// The window's depth and pixel layout are asked once per native window (one
// round trip). A 32-bit window in this machine's own layout takes the rows as
// they are; any other true-colour layout (another byte order, 24 or 16 bits)
// gets them packed into it first.
class X11WindowImage {
  public:
    X11WindowImage() = default;
    ~X11WindowImage();
    X11WindowImage(const X11WindowImage&) = delete;
    X11WindowImage& operator=(const X11WindowImage&) = delete;

    // Puts rows [firstRow, firstRow + rowCount) of `image`, in native pixels, at
    // the same rows of `window`; rows outside the image are left out. False when
    // the application is not on X11, the window is gone or its visual is not
    // true colour in 16, 24 or 32 bits.
    bool Put(WId window, const QImage& image, int firstRow, int rowCount);
    // Puts `rect` (image pixels) of `image` at the same place of `window`, queued
    // for the next Flush.
    bool PutRect(WId window, const QImage& image, const QRect& rect);
    bool Flush();

    // The event mask Qt gave the window (asked with its layout), 0 before the
    // first put or when unknown.
    std::uint32_t EventMask() const { return eventMask_; }
    // Whether the window can be drawn into; asks the server the first time.
    bool Prepare(WId window);

  private:
    void Release();
    void QueueRows(WId window, const QImage& image, int x, int width, int top, int end);

    xcb_connection_t* connection_ = nullptr;
    WId window_ = 0;
    std::uint32_t gc_ = 0;
    std::uint8_t depth_ = 0;
    std::uint32_t eventMask_ = 0;
    bool usable_ = false;
    X11PixelLayout layout_;
    std::vector<std::uint8_t> packed_;  // rows in layout_, when it is not ours
    std::vector<std::uint32_t> part_;   // a rectangle's pixels, one row after another
};
