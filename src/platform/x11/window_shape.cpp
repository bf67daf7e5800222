#include "platform/x11/window_shape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

static_assert(sizeof(ShapeRect) == sizeof(xcb_rectangle_t));
static_assert(offsetof(ShapeRect, x) == offsetof(xcb_rectangle_t, x));
static_assert(offsetof(ShapeRect, y) == offsetof(xcb_rectangle_t, y));
static_assert(offsetof(ShapeRect, width) == offsetof(xcb_rectangle_t, width));
static_assert(offsetof(ShapeRect, height) == offsetof(xcb_rectangle_t, height));

std::size_t ItemsPerRequest(std::size_t maxRequestBytes, std::size_t headerBytes,
                            std::size_t itemBytes) {
    if (maxRequestBytes <= headerBytes || itemBytes == 0) {
        return 0;
    }
    return std::max<std::size_t>(1, (maxRequestBytes - headerBytes) / itemBytes);
}

xcb_connection_t* QtX11Connection() {
    if (qGuiApp == nullptr) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

namespace {

xcb_connection_t* ShapeConnection() {
    xcb_connection_t* connection = QtX11Connection();
    if (connection == nullptr) {
        return nullptr;
    }
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    return shape != nullptr && shape->present ? connection : nullptr;
}

// Sends `rects` with `op` on the window's `kind` shape, without flushing.
// A request longer than the server accepts would close the whole connection,
// so a very ragged region goes out in parts: after a first Set the rest add.
// Nothing is waited for: a round trip every second would wake both of Qt's X
// threads and cost more than the frame itself. The only error left once the
// extension is there is a window destroyed meanwhile.
void SendRects(xcb_connection_t* connection, xcb_shape_op_t op, xcb_shape_kind_t kind,
               xcb_window_t window, std::span<const ShapeRect> rects) {
    const std::size_t header = sizeof(xcb_shape_rectangles_request_t);
    const std::size_t maxBytes = std::size_t{xcb_get_maximum_request_length(connection)} * 4;
    const std::size_t perRequest = ItemsPerRequest(maxBytes, header, sizeof(xcb_rectangle_t));
    if (perRequest == 0) {
        return;  // the connection broke: nothing goes out on it any more
    }
    const auto* all = reinterpret_cast<const xcb_rectangle_t*>(rects.data());
    std::size_t done = 0;
    do {
        const std::size_t count = std::min(perRequest, rects.size() - done);
        const xcb_shape_op_t thisOp =
            done > 0 && op == XCB_SHAPE_SO_SET ? xcb_shape_op_t{XCB_SHAPE_SO_UNION} : op;
        xcb_shape_rectangles(connection, thisOp, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                             static_cast<uint32_t>(count), all + done);
        done += count;
    } while (done < rects.size());
}

bool SetShape(WId window, xcb_shape_kind_t kind, std::span<const ShapeRect> rects) {
    xcb_connection_t* connection = ShapeConnection();
    if (connection == nullptr || window == 0) {
        return false;
    }
    SendRects(connection, XCB_SHAPE_SO_SET, kind, static_cast<xcb_window_t>(window), rects);
    return xcb_flush(connection) > 0;
}

}  // namespace

bool SetWindowBoundingShape(WId window, std::span<const ShapeRect> rects) {
    return SetShape(window, XCB_SHAPE_SK_BOUNDING, rects);
}

bool ResetWindowInputShape(WId window) {
    xcb_connection_t* connection = ShapeConnection();
    if (connection == nullptr || window == 0) {
        return false;
    }
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                   static_cast<xcb_window_t>(window), 0, 0, XCB_NONE);
    return xcb_flush(connection) > 0;
}

bool ChangeWindowShape(WId window, std::span<const ShapeRect> added,
                       std::span<const ShapeRect> removed, std::uint32_t eventMask) {
    xcb_connection_t* connection = ShapeConnection();
    if (connection == nullptr || window == 0) {
        return false;
    }
    if (added.empty() && removed.empty()) {
        return true;
    }
    const auto id = static_cast<xcb_window_t>(window);
    // Only what is added uncovers part of the window.
    const std::uint32_t quiet = eventMask & ~std::uint32_t{XCB_EVENT_MASK_EXPOSURE};
    const bool masking = quiet != eventMask && !added.empty();
    if (masking) {
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &quiet);
    }
    if (!added.empty()) {
        SendRects(connection, XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING, id, added);
    }
    if (!removed.empty()) {
        SendRects(connection, XCB_SHAPE_SO_SUBTRACT, XCB_SHAPE_SK_BOUNDING, id, removed);
    }
    if (masking) {
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &eventMask);
    }
    return true;
}
