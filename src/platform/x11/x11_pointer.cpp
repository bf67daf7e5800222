/*
 * Asks the X server about the mouse buttons and a window's position, one blocking round trip each
 * over Qt's own connection. Off X11 both functions return at once, with false or no value.
 */
#include "platform/x11/x11_pointer.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform/x11/window_shape.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

xcb_window_t RootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

}  // namespace

bool PointerButtonHeld() {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr) {
        return false;
    }
    const std::unique_ptr<xcb_query_pointer_reply_t, FreeDeleter> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, RootOf(c)), nullptr));
    constexpr std::uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                       XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                       XCB_KEY_BUT_MASK_BUTTON_5;
    // The mask also carries modifier keys such as Shift, so only the button bits may count.
    return reply && (reply->mask & kButtons) != 0;
}

std::optional<QPoint> NativeWindowOrigin(WId window) {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || window == 0) {
        return std::nullopt;
    }
    // Translates the window's own point (0, 0) into root coordinates; a window that is gone gives
    // a null reply.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> reply(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, static_cast<xcb_window_t>(window), RootOf(c), 0, 0),
            nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return QPoint(reply->dst_x, reply->dst_y);
}
