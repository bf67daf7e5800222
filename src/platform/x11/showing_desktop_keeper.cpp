#include "platform/x11/showing_desktop_keeper.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/x11/window_shape.h"
#include "platform/x11/x11_properties.h"

namespace {

// How long a window manager may take to withdraw the window handed back.
constexpr int kWithdrawWaitMs = 1000;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

PropertyReply ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    return PropertyReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
}

std::uint32_t FirstItem(const PropertyReply& reply) {
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return 0;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// A property's 32-bit items: atoms, cardinals.
QList<std::uint32_t> Items(const PropertyReply& reply) {
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QList<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

void WriteItems(xcb_connection_t* c, xcb_window_t window, const char* property, xcb_atom_t type,
                const QList<std::uint32_t>& items) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, AtomNamed(c, property), type, 32,
                        static_cast<std::uint32_t>(items.size()), items.constData());
}

// The window's type list with `from` replaced by `to` (Qt adds KDE's override
// type before the normal one for frameless windows; it stays).
void ReplaceWindowType(xcb_connection_t* c, xcb_window_t window, xcb_atom_t from, xcb_atom_t to) {
    const xcb_atom_t typeAtom = AtomNamed(c, "_NET_WM_WINDOW_TYPE");
    const PropertyReply reply = ReadProperty(c, window, typeAtom);
    QList<xcb_atom_t> types;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        types = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    }
    types.removeAll(from);
    types.removeAll(to);
    types.append(to);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, typeAtom, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(types.size()), types.constData());
}

// The managed window just above `window` in the manager's stacking order, or none.
xcb_window_t WindowAbove(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    const PropertyReply reply = ReadProperty(c, root, AtomNamed(c, "_NET_CLIENT_LIST_STACKING"));
    if (!reply || reply->format != 32) {
        return XCB_WINDOW_NONE;
    }
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i + 1 < count; ++i) {
        if (ids[i] == window) {
            return ids[i + 1];
        }
    }
    return XCB_WINDOW_NONE;
}

// Asks the manager to put `window` just below `sibling`, as a pager would.
void RestackBelow(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                  xcb_window_t sibling) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = AtomNamed(c, "_NET_RESTACK_WINDOW");
    message.data.data32[0] = 2;  // from a pager: the manager does as asked
    message.data.data32[1] = sibling;
    message.data.data32[2] = XCB_STACK_MODE_BELOW;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

}  // namespace

ShowingDesktopKeeper::ShowingDesktopKeeper(QWindow* window) : QObject(window), window_(window) {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || window == nullptr) {
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    showingDesktop_ = AtomNamed(c, "_NET_SHOWING_DESKTOP");
    wmState_ = AtomNamed(c, "WM_STATE");
    windowType_ = AtomNamed(c, "_NET_WM_WINDOW_TYPE");
    normalType_ = AtomNamed(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    splashType_ = AtomNamed(c, "_NET_WM_WINDOW_TYPE_SPLASH");
    // Qt hears the root window's property changes already; the mask is only
    // widened, never replaced, as Qt's connection shares it.
    std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
    if (attributes && (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) == 0) {
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    }
    withdrawWait_.setSingleShot(true);
    withdrawWait_.setInterval(kWithdrawWaitMs);
    connect(&withdrawWait_, &QTimer::timeout, this, &ShowingDesktopKeeper::MapAgain);
    // A clock started while the desktop is shown.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible) {
            Follow();
        }
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ShowingDesktopKeeper::~ShowingDesktopKeeper() {
    if (root_ != 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool ShowingDesktopKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" ||
        (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) !=
            XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == root_ && notify->atom == showingDesktop_) {
        Follow();
    } else if (splash_ && !withdrawing_ && notify->atom == windowType_ &&
               notify->window == static_cast<xcb_window_t>(window_->winId())) {
        // Qt writes the type again when the window's flags change (always on
        // top toggled); openbox would take the window for a normal one.
        xcb_connection_t* c = QtX11Connection();
        if (!Items(ReadProperty(c, notify->window, windowType_)).contains(splashType_)) {
            ReplaceWindowType(c, notify->window, normalType_, splashType_);
            xcb_flush(c);
        }
    } else if (!withdrawing_ && notify->atom == wmState_ &&
               notify->window == static_cast<xcb_window_t>(window_->winId()) &&
               notify->state == XCB_PROPERTY_NEW_VALUE) {
        ShowAgainIfIconified();
    } else if (withdrawing_ && notify->atom == wmState_ &&
               notify->window == static_cast<xcb_window_t>(window_->winId()) &&
               notify->state == XCB_PROPERTY_DELETE) {
        MapAgain();
    }
    // Qt still sees the event.
    return false;
}

void ShowingDesktopKeeper::Follow() {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || withdrawing_ || !window_->isVisible()) {
        return;
    }
    const bool shown = FirstItem(ReadProperty(c, root_, showingDesktop_)) == 1;
    const bool splash = shown && WindowManagerName(c) == "Openbox";
    if (splash == splash_) {
        return;
    }
    splash_ = splash;
    const auto window = static_cast<xcb_window_t>(window_->winId());
    ReplaceWindowType(c, window, splash ? normalType_ : splashType_,
                      splash ? splashType_ : normalType_);
    // Mapped again, a window comes on top of the others; where it stood among
    // them is taken back when the desktop is hidden.
    if (splash) {
        above_ = WindowAbove(c, root_, window);
    }
    // The manager drops the window's states when it lets the window go.
    states_ = Items(ReadProperty(c, window, AtomNamed(c, "_NET_WM_STATE")));
    desktop_ = Items(ReadProperty(c, window, AtomNamed(c, "_NET_WM_DESKTOP")));
    // Handed back as the ICCCM has it: unmapped, and told so even when the
    // manager had unmapped it already for the shown desktop.
    xcb_unmap_window(c, window);
    xcb_unmap_notify_event_t unmapped{};
    unmapped.response_type = XCB_UNMAP_NOTIFY;
    unmapped.event = root_;
    unmapped.window = window;
    xcb_send_event(c, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&unmapped));
    xcb_flush(c);
    withdrawing_ = true;
    withdrawWait_.start();
}

void ShowingDesktopKeeper::MapAgain() {
    withdrawWait_.stop();
    withdrawing_ = false;
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(window_->winId());
    // The states the window keeps, and on top as the window is now: it may have
    // been toggled while handed back.
    QList<std::uint32_t> kept;
    for (const char* name :
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"}) {
        const xcb_atom_t state = AtomNamed(c, name);
        if (states_.contains(state)) {
            kept.append(state);
        }
    }
    if (window_->flags().testFlag(Qt::WindowStaysOnTopHint)) {
        kept.append(AtomNamed(c, "_NET_WM_STATE_ABOVE"));
    }
    states_ = kept;
    WriteItems(c, window, "_NET_WM_STATE", XCB_ATOM_ATOM, states_);
    if (!desktop_.isEmpty()) {
        WriteItems(c, window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, desktop_);
    }
    // Mapped again by the program, not by the user: not to be given the focus.
    const std::uint32_t noUserTime = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, AtomNamed(c, "_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &noUserTime);
    xcb_map_window(c, window);
    if (!splash_ && above_ != XCB_WINDOW_NONE) {
        RestackBelow(c, root_, window, above_);
        above_ = XCB_WINDOW_NONE;
    }
    xcb_flush(c);
    // The desktop may have been shown or hidden again meanwhile.
    Follow();
}

void ShowingDesktopKeeper::ShowAgainIfIconified() {
    xcb_connection_t* c = QtX11Connection();
    const auto window = static_cast<xcb_window_t>(window_->winId());
    // WM_STATE 3: iconic. IceWM iconifies even skip-taskbar windows on top for the
    // shown desktop, and maps one again on request without ending the shown desktop.
    if (c == nullptr || !window_->isVisible() ||
        FirstItem(ReadProperty(c, root_, showingDesktop_)) != 1 ||
        FirstItem(ReadProperty(c, window, wmState_)) != 3 ||
        !WindowManagerName(c).startsWith("IceWM")) {
        return;
    }
    // Mapped again by the program, not by the user: not to be given the focus.
    const std::uint32_t noUserTime = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, AtomNamed(c, "_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &noUserTime);
    xcb_map_window(c, window);
    xcb_flush(c);
}
