/*
 * Keeps a window on every desktop and at the position it asked for when the window manager decides
 * otherwise. The native event filter drives both: a changed desktop property leads to
 * KeepOnEveryDesktop, a mapping or a move soon after it to KeepAskedPlace. Each compares the
 * server's present state with the wanted one and sends a request only if they differ. Counters and
 * timers limit the requests, so the program does not struggle endlessly with a manager that
 * insists.
 */
#include "platform/x11/desktop_window_keeper.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "platform/x11/showing_desktop_keeper.h"
#include "platform/x11/window_shape.h"
#include "platform/x11/x11_properties.h"

namespace {

constexpr std::uint32_t kEveryDesktop = 0xFFFFFFFFu;
// A manager that takes the window off the other desktops more often than this in
// the time below means it.
constexpr int kDesktopAsks = 3;
constexpr int kDesktopAsksSpanMs = 10000;
// How long after a mapping the manager is taken to be placing the window, and
// how often the place is asked for again in that time.
constexpr int kPlacingMs = 1000;
constexpr int kPlaceAsks = 2;
// WM_NORMAL_HINTS: flags, then x and y; USPosition and PPosition.
constexpr std::uint32_t kPositionFlags = 1u | 4u;

// xcb replies are allocated with malloc, so a unique_ptr holding one must call free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Masks the bit that marks events sent by a client; window managers send configure events that
// way, and they would otherwise go unrecognised.
std::uint8_t EventType(const void* message) {
    return static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
}

}  // namespace

DesktopWindowKeeper::DesktopWindowKeeper(QWindow* window) : QObject(window), window_(window) {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || window == nullptr) {
        return;
    }
    desktopAtom_ = AtomNamed(c, "_NET_WM_DESKTOP");
    hintsAtom_ = AtomNamed(c, "WM_NORMAL_HINTS");
    desktopAsksReset_.setSingleShot(true);
    desktopAsksReset_.setInterval(kDesktopAsksSpanMs);
    // Gives the window a fresh set of desktop requests once the span is over.
    connect(&desktopAsksReset_, &QTimer::timeout, this, [this] { desktopAsks_ = 0; });
    placing_.setSingleShot(true);
    placing_.setInterval(kPlacingMs);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DesktopWindowKeeper::~DesktopWindowKeeper() {
    if (desktopAtom_ != 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool DesktopWindowKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    // Read for each event, so that a recreated native window is matched by its new id.
    const auto ours = static_cast<xcb_window_t>(window_->winId());
    switch (EventType(message)) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (notify->window == ours && notify->atom == desktopAtom_ &&
                notify->state == XCB_PROPERTY_NEW_VALUE) {
                KeepOnEveryDesktop();
            }
            break;
        }
        case XCB_MAP_NOTIFY:
            if (static_cast<const xcb_map_notify_event_t*>(message)->window == ours) {
                // Each mapping gets its own second and its own two requests, as the manager may
                // place the window anew each time.
                placeAsks_ = 0;
                placing_.start();
                KeepAskedPlace();
            }
            break;
        case XCB_CONFIGURE_NOTIFY:
            // Once the placing time is over, moves are left alone; otherwise the window would jump
            // back when the user drags it.
            if (static_cast<const xcb_configure_notify_event_t*>(message)->window == ours &&
                placing_.isActive()) {
                KeepAskedPlace();
            }
            break;
        default:
            break;
    }
    // Qt still sees the event.
    return false;
}

void DesktopWindowKeeper::KeepOnEveryDesktop() {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || !window_->isVisible() || desktopAsks_ >= kDesktopAsks) {
        return;
    }
    const auto ours = static_cast<xcb_window_t>(window_->winId());
    const QList<std::uint32_t> desktop = PropertyItems(c, ours, desktopAtom_);
    // Stopping when the value is already right also ends the loop, since the manager's answer to
    // the request changes the property and leads back here.
    if (desktop.isEmpty() || desktop.first() == kEveryDesktop || !WindowManagerRuns(c)) {
        return;
    }
    // Only the first request starts the timer, so later ones do not extend the span. With requests
    // at 0, 2 and 4 seconds, a change at 6 seconds is accepted, and requests are possible again
    // after 10.
    if (desktopAsks_++ == 0) {
        desktopAsksReset_.start();
    }
    // A mapped window asks the manager; managers that know only the sticky state
    // read that instead. Source 1: an application.
    SendToWindowManager(c, ours, "_NET_WM_DESKTOP", {kEveryDesktop, 1});
    // The leading 1 adds the state, the 0 means there is no second state to change, and the last 1
    // is the source again.
    SendToWindowManager(c, ours, "_NET_WM_STATE", {1, AtomNamed(c, "_NET_WM_STATE_STICKY"), 0, 1});
    xcb_flush(c);
}

void DesktopWindowKeeper::KeepAskedPlace() {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || placeAsks_ >= kPlaceAsks) {
        return;
    }
    const auto ours = static_cast<xcb_window_t>(window_->winId());
    const QList<std::uint32_t> hints = PropertyItems(c, ours, hintsAtom_);
    // Flags, x and y must all be there. Without either position flag the program asked for no
    // place, and the manager's choice stands.
    if (hints.size() < 3 || (hints[0] & kPositionFlags) == 0 || !WindowManagerRuns(c)) {
        return;
    }
    // Properties arrive as unsigned items, but positions may be negative: 0xFFFFFFF6 is -10.
    const auto askedX = static_cast<std::int32_t>(hints[1]);
    const auto askedY = static_cast<std::int32_t>(hints[2]);
    // Asks where the window's corner lies on the root window. Inside a manager's frame the
    // window's own coordinates are relative to that frame and could not be compared with the asked
    // place.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, ours, RootWindow(c), 0, 0),
                                        nullptr));
    if (!at || (at->dst_x == askedX && at->dst_y == askedY)) {
        return;
    }
    // Counted only when a move is really requested, so checks that find the window in place use up
    // nothing.
    ++placeAsks_;
    const std::uint32_t place[] = {static_cast<std::uint32_t>(askedX),
                                   static_cast<std::uint32_t>(askedY)};
    xcb_configure_window(c, ours, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(c);
}

void KeepDesktopWindow(QWindow* window) {
    // Calling this again for the same window does nothing. Both keepers are created together, so
    // finding the first stands for both.
    if (window == nullptr || QtX11Connection() == nullptr ||
        window->findChild<DesktopWindowKeeper*>() != nullptr) {
        return;
    }
    // Owned by the window handle, which outlives a new native window.
    new DesktopWindowKeeper(window);
    new ShowingDesktopKeeper(window);
}
