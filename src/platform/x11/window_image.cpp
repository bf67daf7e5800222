/*
 * Draws an image into a native X window by queuing PutImage requests on Qt's own xcb connection.
 * Prepare asks the server for the window's geometry and attributes, derives the pixel layout and
 * makes a graphics context; the outcome is kept until the window or the connection changes. Put
 * and PutRect both go through Prepare, clip to the image and leave the rest to QueueRows, which
 * splits the rows into requests the server accepts. Put flushes at once, while after PutRect the
 * caller has to call Flush.
 */
#include "platform/x11/window_image.h"

#include "platform/x11/window_shape.h"

#include <xcb/xcb.h>
#include <QImage>
#include <QLoggingCategory>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcWindowImage, "quorv.x11.image", QtWarningMsg)

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A window's attributes give its visual by id only, so the setup data is searched for the masks
// behind it. That data came with the connection: no round trip.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id) {
                    return visual.data;
                }
            }
        }
    }
    return nullptr;
}

// The ZPixmap format the server uses for `depth`, or nullptr.
const xcb_format_t* PixmapFormat(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == depth) {
            return format.data;
        }
    }
    return nullptr;
}

}  // namespace

X11WindowImage::~X11WindowImage() {
    Release();
}

void X11WindowImage::Release() {
    // The connection may be gone with the application already.
    if (gc_ != 0 && connection_ != nullptr && QtX11Connection() == connection_) {
        xcb_free_gc(connection_, gc_);
    }
    // Cleared even when the GC could not be freed, so a second Release sends nothing.
    gc_ = 0;
    window_ = 0;
    eventMask_ = 0;
    usable_ = false;
}

bool X11WindowImage::Prepare(WId window) {
    if (usable_ && window != 0 && window == window_) {
        return true;  // asked already: Qt's connection stays the application's
    }
    xcb_connection_t* connection = QtX11Connection();
    if (connection == nullptr || window == 0) {
        return false;
    }
    // Only a window that failed before gets here with the same id: the failure is kept, so it
    // costs no further round trip and no second warning.
    if (connection == connection_ && window == window_) {
        return usable_;
    }
    Release();
    connection_ = connection;
    window_ = window;

    const auto id = static_cast<xcb_window_t>(window);
    // Both requests go out before either reply is read, which makes them one round trip.
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, id);
    const xcb_get_window_attributes_cookie_t attributesCookie =
        xcb_get_window_attributes(connection, id);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr), &std::free);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr), &std::free);
    if (!geometry || !attributes) {
        qCDebug(lcWindowImage) << "window" << window << "is gone";
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
    const xcb_format_t* format = PixmapFormat(setup, geometry->depth);
    depth_ = geometry->depth;
    eventMask_ = attributes->your_event_mask;
    if (visual != nullptr && format != nullptr) {
        layout_.BitsPerPixel = format->bits_per_pixel;
        layout_.ScanlinePad = format->scanline_pad;
        layout_.MostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        layout_.RedMask = visual->red_mask;
        layout_.GreenMask = visual->green_mask;
        layout_.BlueMask = visual->blue_mask;
        // Shifting a 32-bit value by 32 is undefined, hence the separate case. Alpha is what the
        // colours leave of the depth: with masks 0xff0000, 0xff00 and 0xff, depth 32 gives
        // 0xff000000 and depth 24 gives 0.
        const std::uint32_t depthMask =
            depth_ >= 32 ? 0xffffffffu : (std::uint32_t{1} << depth_) - 1;
        layout_.AlphaMask =
            depthMask & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    }
    const bool trueColour = visual != nullptr && (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                                                  visual->_class == XCB_VISUAL_CLASS_DIRECT_COLOR);
    if (format == nullptr || !trueColour || !layout_.IsSupported()) {
        qCWarning(lcWindowImage) << "the clock window's pixel layout (depth" << depth_
                                 << ") cannot be drawn";
        return false;
    }

    // A GC fits only drawables with the root and depth of the window it was made for; Release
    // drops it before another window is prepared.
    gc_ = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, gc_, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    usable_ = true;
    return true;
}

bool X11WindowImage::Put(WId window, const QImage& image, int firstRow, int rowCount) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !Prepare(window)) {
        return false;
    }
    // Clipped to the image: of 100 rows, firstRow -2 with rowCount 5 puts rows 0 to 2, and
    // firstRow 98 puts 98 and 99.
    QueueRows(window, image, 0, image.width(), std::max(firstRow, 0),
              std::min(firstRow + rowCount, image.height()));
    return Flush();
}

bool X11WindowImage::PutRect(WId window, const QImage& image, const QRect& rect) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !Prepare(window)) {
        return false;
    }
    const QRect part = rect & image.rect();
    if (!part.isEmpty()) {
        // QRect's bottom() is the last row inside, QueueRows wants the one after it. A rectangle
        // wholly outside the image queues nothing and still counts as success.
        QueueRows(window, image, part.left(), part.width(), part.top(), part.bottom() + 1);
    }
    return true;
}

bool X11WindowImage::Flush() {
    return usable_ && connection_ != nullptr && xcb_flush(connection_) > 0;
}

void X11WindowImage::QueueRows(WId window, const QImage& image, int x, int width, int top,
                               int end) {
    if (top >= end || width <= 0) {
        return;
    }
    const bool native = layout_.IsNativeArgb32();
    const std::size_t rowBytes =
        native ? static_cast<std::size_t>(width) * 4 : layout_.BytesPerRow(width);
    // A request longer than the server accepts would close the whole connection.
    const std::size_t header = sizeof(xcb_put_image_request_t);
    // The server's limit is counted in units of four bytes.
    const std::size_t maxBytes = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
    // For example, 262140 bytes less a header of 24, with rows of 400 pixels at 4 bytes, fit 163
    // rows: 400 rows go out as 163, 163 and 74.
    const std::size_t fits = ItemsPerRequest(maxBytes, header, rowBytes);
    if (fits == 0) {
        return;  // the connection broke: nothing goes out on it any more
    }
    const int perRequest = static_cast<int>(std::min(fits, static_cast<std::size_t>(end - top)));
    // Whole rows of a 32-bit image lie one after the other, unless it wraps someone
    // else's padded memory; part of a row is copied out first.
    const bool whole = x == 0 && width == image.width();
    const bool direct =
        native && whole && static_cast<std::size_t>(image.bytesPerLine()) == rowBytes;

    for (int row = top; row < end; row += perRequest) {
        const int rows = std::min(perRequest, end - row);
        // In the direct case this pointer is sent as it is: the rows that follow lie right behind
        // it, with no padding between them.
        const std::uint8_t* data = image.constScanLine(row);
        if (!native) {
            PackRows(image, row, rows, x, width, layout_, packed_);
            data = packed_.data();
        } else if (!direct) {
            const std::size_t pixels =
                static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
            if (part_.size() < pixels) {
                part_.resize(pixels);  // kept: no clearing of a fresh buffer each put
            }
            for (int r = 0; r < rows; ++r) {
                const auto* line =
                    reinterpret_cast<const std::uint32_t*>(image.constScanLine(row + r));
                // Rows are packed `width` pixels apart. A buffer left larger by an earlier call
                // holds old pixels behind them, which the byte count below leaves out.
                std::copy(line + x, line + x + width,
                          part_.begin() + static_cast<std::ptrdiff_t>(r) * width);
            }
            data = reinterpret_cast<const std::uint8_t*>(part_.data());
        }
        // xcb is done with the data when the call returns, so the next round may refill packed_ or
        // part_.
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window),
                      gc_, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(row), 0, depth_,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)), data);
    }
}
