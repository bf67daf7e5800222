/*
 * Puts window manager hints on Qt's native windows through Qt's own X connection. The two Apply
 * functions share one helper that merges state atoms into _NET_WM_STATE, and one of them also asks
 * for every workspace. Launcher marking works differently: an event filter on the application
 * writes the id whenever a platform window is created.
 */
#include "platform/x11/x11_window_states.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QList>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "platform/x11/window_shape.h"
#include "platform/x11/x11_properties.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Creates the atom when the server lacks it, so XCB_ATOM_NONE comes back only when the request
// fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Adds `names` to the window's _NET_WM_STATE, and puts it on every workspace
// when asked. Qt's own connection: these requests then reach the server
// before Qt maps the window.
void AddWindowStates(QWindow* window, std::initializer_list<const char*> names, bool everyDesktop) {
    // Qt gives a null interface when the application runs on a platform other than X11.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (window == nullptr || x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* c = x11->connection();
    // winId() creates the platform window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmState = Atom(c, "_NET_WM_STATE");

    QList<xcb_atom_t> states;
    // The write below replaces the whole property, so the present states are read first; otherwise
    // those set by Qt would be lost.
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> current(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (current && current->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        states = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(current.get()) / 4);
    }
    for (const char* name : names) {
        const xcb_atom_t state = Atom(c, name);
        // Keeps each state once: if the window already has SKIP_TASKBAR, adding the three desktop
        // states gives three entries, not four.
        if (state != XCB_ATOM_NONE && !states.contains(state)) {
            states << state;
        }
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.constData());
    if (everyDesktop) {
        // Managers that know workspaces but not the sticky state read this instead.
        const std::uint32_t allDesktops = 0xFFFFFFFFu;
        // EWMH reads this value, all bits set, as "on all desktops".
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_DESKTOP"),
                            XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    }
    xcb_flush(c);
}

}  // namespace

void ApplyDesktopWindowStates(QWindow* window) {
    AddWindowStates(
        window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"},
        true);
}

bool WindowManagerStacks() {
    xcb_connection_t* c = QtX11Connection();
    // Off X11 the connection is null, and the test stops before the server is asked.
    return c != nullptr && WindowManagerRuns(c);
}

void ApplyNoTaskbarStates(QWindow* window) {
    AddWindowStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, false);
}

namespace {

// Marks every native window of the process, as it is made, with the launcher it
// belongs to: KDE reads _KDE_NET_WM_DESKTOP_FILE, GNOME _GTK_APPLICATION_ID.
class DesktopFileMarker : public QObject {
  public:
    DesktopFileMarker(const QString& id, QObject* parent) : QObject(parent), id_(id.toUtf8()) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event type has to be checked before the cast to QPlatformSurfaceEvent.
        // SurfaceCreated means the native window exists by now, and isWindowType() guards the cast
        // in the call below, since a surface need not be a QWindow.
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated &&
            watched->isWindowType()) {
            Mark(static_cast<QWindow*>(watched));
        }
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

  private:
    void Mark(QWindow* window) const {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) {
            return;
        }
        xcb_connection_t* c = x11->connection();
        const auto id = static_cast<xcb_window_t>(window->winId());
        const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
        for (const char* name : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
            // With format 8 the length counts bytes, so the UTF-8 size is passed, without a
            // terminating zero.
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, name), utf8, 8,
                                static_cast<std::uint32_t>(id_.size()), id_.constData());
        }
        xcb_flush(c);
    }

    QByteArray id_;
};

}  // namespace

void MarkWindowsWithDesktopFile(const QString& applicationId) {
    if (qGuiApp != nullptr && !applicationId.isEmpty()) {
        // A filter on the application sees the events of its windows, so none has to be
        // registered. Windows whose surface already exists stay unmarked, so install this before
        // creating them. The application owns the marker and deletes it.
        qGuiApp->installEventFilter(new DesktopFileMarker(applicationId, qGuiApp));
    }
}
