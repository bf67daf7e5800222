/*
 * Reads the current workspace's number from the root window, builds the name of that workspace's
 * property from it, and turns the numbers stored there into rectangles. An unreadable workspace
 * number falls back to 0; any other missing piece gives an empty list. Nothing is cached, so each
 * call asks the server again.
 */
#include "platform/x11/x11_work_areas.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/x11/window_shape.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

// The 1 means look up only: a name nobody has used gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

PropertyReply Cardinals(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    PropertyReply reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom, XCB_ATOM_CARDINAL, 0, 4096), nullptr));
    // A missing property has format 0, so it becomes null here, as a failed request does.
    return reply && reply->format == 32 ? std::move(reply) : PropertyReply();
}

}  // namespace

std::vector<QRect> DesktopWorkAreas() {
    std::vector<QRect> areas;
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr) {
        return areas;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::uint32_t desktop = 0;
    if (const xcb_atom_t current = Atom(c, "_NET_CURRENT_DESKTOP"); current != XCB_ATOM_NONE) {
        const PropertyReply reply = Cardinals(c, root, current);
        if (reply && xcb_get_property_value_length(reply.get()) >= 4) {
            desktop = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        }
    }
    // Only asked about when it exists: the intern above does not create it.
    const xcb_atom_t atom = Atom(c, "_GTK_WORKAREAS_D" + std::to_string(desktop));
    if (atom == XCB_ATOM_NONE) {
        return areas;
    }
    const PropertyReply reply = Cardinals(c, root, atom);
    if (!reply) {
        return areas;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    // Four values make one rectangle: x, y, width, height. With 8 values i takes 0 and 4; with 10,
    // the last two are left out.
    for (int i = 0; i + 3 < count; i += 4) {
        areas.emplace_back(static_cast<int>(values[i]), static_cast<int>(values[i + 1]),
                           static_cast<int>(values[i + 2]), static_cast<int>(values[i + 3]));
    }
    return areas;
}
