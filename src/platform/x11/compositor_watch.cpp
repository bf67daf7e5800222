/*
 * Tracks the owner of the compositor selection of one X screen and emits ActiveChanged when it
 * gains or loses one. The constructor finds the screen, subscribes to XFixes owner events on a
 * small window of its own, reads the current state and installs the event filter. From then on the
 * filter alone updates active_. If a step before the window's creation fails, no filter is
 * installed and the state stays inactive.
 */
#include "platform/x11/compositor_watch.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <QCoreApplication>

#include <cstdlib>
#include <string>

#include "platform/x11/window_shape.h"

namespace {

// A number beyond the last screen falls back to the first one; nullptr means the server reports no
// screen.
xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    xcb_screen_t* first = it.rem > 0 ? it.data : nullptr;
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
        if (i == number) {
            return it.data;
        }
    }
    return first;
}

// The atom is created when it does not exist yet, so the selection can be watched before any
// compositor has run.
xcb_atom_t InternAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A failed request counts as no owner.
bool HasOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply != nullptr && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

}  // namespace

CompositorWatch::CompositorWatch(QObject* parent) : QObject(parent) {
    xcb_connection_t* connection = QtX11Connection();
    if (connection == nullptr) {
        return;
    }
    // This reply belongs to xcb's own cache and must not be freed, unlike the other replies here.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    // The screen part of DISPLAY (":0.1"), the one Qt connected to.
    char* host = nullptr;
    int displayNumber = 0;
    int screenNumber = 0;
    if (xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber) == 0) {
        screenNumber = 0;
    }
    std::free(host);
    xcb_screen_t* screen = ScreenOf(connection, screenNumber);
    if (xfixes == nullptr || !xfixes->present || screen == nullptr) {
        return;
    }
    // Each screen has its own selection: screen 1 gives _NET_WM_CM_S1.
    selection_ = InternAtom(connection, "_NET_WM_CM_S" + std::to_string(screenNumber));
    if (selection_ == XCB_ATOM_NONE) {
        return;
    }
    // XFixes wants every client to announce its version before other requests.
    std::free(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, 0), nullptr));
    // Qt watches selections on the root window itself; a window of our own keeps
    // our mask from replacing its.
    eventWindow_ = xcb_generate_id(connection);
    const uint32_t overrideRedirect = 1;
    // The window is input-only and is never mapped, as it serves only as the address for the
    // events.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, eventWindow_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    // The last two masks report a compositor whose window or connection goes away without the
    // selection being handed over, as in a crash.
    xcb_xfixes_select_selection_input(connection, eventWindow_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // The server assigns extension event numbers at run time, so the number to compare with is
    // computed from the extension's first event.
    selectionNotify_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    // Asked after subscribing, so a compositor starting in between is not missed.
    active_ = HasOwner(connection, selection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CompositorWatch::~CompositorWatch() {
    // The window id is set only once all the constructor's checks have passed, so 0 means there is
    // neither a window nor a filter to undo.
    if (eventWindow_ == 0) {
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
    if (xcb_connection_t* connection = QtX11Connection()) {
        xcb_destroy_window(connection, eventWindow_);
        // Sends the request now, since no later call here would push it out of the buffer.
        xcb_flush(connection);
    }
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != selectionNotify_) {
        return false;
    }
    const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notify->window != eventWindow_ || notify->selection != selection_) {
        return false;
    }
    // The destroy and close subtypes mean the owner is gone, and a new owner of XCB_NONE means the
    // selection was given up. A compositor that takes over directly from another leaves the state
    // true, so no signal is sent.
    const bool active = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                        notify->owner != XCB_NONE;
    if (active != active_) {
        active_ = active;
        Q_EMIT ActiveChanged(active);
    }
    // Other listeners (Qt's own clipboard and screen code) still see the event.
    return false;
}
