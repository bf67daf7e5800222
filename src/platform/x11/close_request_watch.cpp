/*
 * Picks the close requests for one window out of Qt's native events and turns them into
 * CloseRequested. The constructor looks up the two atoms and installs the filter; without an X
 * connection it does neither, and the watch stays silent. The filter checks each event, swallows a
 * match and queues the signal.
 */
#include "platform/x11/close_request_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdlib>
#include <cstring>

#include "platform/x11/window_shape.h"

namespace {

// Creates the atom if the server lacks it. XCB_ATOM_NONE stands for a failed request, and for
// WM_PROTOCOLS it switches the filter off.
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

CloseRequestWatch::CloseRequestWatch(QObject* parent, std::function<WId()> nativeWindow)
    : QObject(parent), nativeWindow_(std::move(nativeWindow)) {
    xcb_connection_t* connection = QtX11Connection();
    if (connection == nullptr) {
        return;
    }
    protocols_ = InternAtom(connection, "WM_PROTOCOLS");
    deleteWindow_ = InternAtom(connection, "WM_DELETE_WINDOW");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestWatch::~CloseRequestWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

bool CloseRequestWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || protocols_ == XCB_ATOM_NONE) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as close requests are: 0xA1 becomes 0x21, a
    // client message.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
    // Asked anew for each client message, so a native window created later is matched too.
    const WId window = nativeWindow_();
    if (window == 0 || request->window != static_cast<xcb_window_t>(window) ||
        request->type != protocols_ || request->format != 32 ||
        request->data.data32[0] != deleteWindow_) {
        return false;
    }
    // Not from inside Qt's event handling: whoever listens closes windows.
    QMetaObject::invokeMethod(this, &CloseRequestWatch::CloseRequested, Qt::QueuedConnection);
    return true;
}
