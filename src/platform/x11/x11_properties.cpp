/*
 * Reads atoms and properties and sends client messages over a connection the caller supplies.
 * Reads block until the server answers, and a failed one comes back as 0 or empty because the
 * error is dropped. The window manager queries follow the root's _NET_SUPPORTING_WM_CHECK to a
 * window and then read that window's own properties.
 */
#include "platform/x11/x11_properties.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb allocates replies with malloc, so they must go to free(), not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// The limit of 1024 counts 32-bit units, so a value is cut after 4096 bytes.
std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> Property(xcb_connection_t* c,
                                                                std::uint32_t window,
                                                                std::uint32_t property) {
    return std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
}

std::uint32_t CheckWindowOf(xcb_connection_t* c, std::uint32_t window) {
    const QList<std::uint32_t> items =
        PropertyItems(c, window, AtomNamed(c, "_NET_SUPPORTING_WM_CHECK"));
    return items.isEmpty() ? 0 : items.first();
}

}  // namespace

std::uint32_t AtomNamed(xcb_connection_t* c, const char* name, bool create) {
    // The request's flag means "only if it exists", hence the inverted `create`.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, create ? 0 : 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : 0;
}

std::uint32_t RootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

QList<std::uint32_t> PropertyItems(xcb_connection_t* c, std::uint32_t window,
                                   std::uint32_t property) {
    const auto reply = Property(c, window, property);
    // A missing property still yields a reply, with format 0, so this test covers it too.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 items.
    return QList<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

void SendToWindowManager(xcb_connection_t* c, std::uint32_t window, const char* type,
                         std::initializer_list<std::uint32_t> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = AtomNamed(c, type);
    int i = 0;
    for (const std::uint32_t item : data) {
        // The message has five slots; further items are dropped, and unused slots stay 0.
        if (i < 5) {
            message.data.data32[i++] = item;
        }
    }
    xcb_send_event(c, 0, RootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

QByteArray WindowManagerName(xcb_connection_t* c) {
    const std::uint32_t check = CheckWindowOf(c, RootWindow(c));
    if (check == 0) {
        return {};
    }
    const auto name = Property(c, check, AtomNamed(c, "_NET_WM_NAME"));
    if (!name || name->format != 8) {
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                      xcb_get_property_value_length(name.get()));
}

bool WindowManagerRuns(xcb_connection_t* c) {
    const std::uint32_t check = CheckWindowOf(c, RootWindow(c));
    // A manager that died can leave the root's property behind, but its window no longer answers
    // with its own id. The zero test matters as well: with no property, the lookup on window 0
    // would also give 0 and the two would match.
    return check != 0 && CheckWindowOf(c, check) == check;
}
