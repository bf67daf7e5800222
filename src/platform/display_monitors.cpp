/*
 * Turns Qt's screens into monitor records, the primary one first, and gives the primary's work
 * area on its own. Both functions ask Qt afresh at each call and return an empty result while no
 * application object exists.
 */
#include "platform/display_monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Right and bottom lie one past the last pixel: a screen 1920 wide at 0 gives 1920, where
// QRect::right() would give 1919.
ScreenRect ToScreenRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

// Qt follows the server's monitors (RandR) and the work area the window manager
// publishes from the panels' struts.
std::vector<MonitorInfo> ListDisplayMonitors() {
    std::vector<MonitorInfo> monitors;
    if (qGuiApp == nullptr) {
        return monitors;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        MonitorInfo monitor;
        monitor.Monitor = ToScreenRect(screen->geometry());
        monitor.Work = ToScreenRect(screen->availableGeometry());
        monitor.Flags = screen == primary ? kMonitorPrimary : 0;
        if (screen == primary) {
            monitors.insert(monitors.begin(), monitor);
        } else {
            monitors.push_back(monitor);
        }
    }
    return monitors;
}

ScreenRect PrimaryWorkArea() {
    const QScreen* primary = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    return primary != nullptr ? ToScreenRect(primary->availableGeometry()) : ScreenRect{};
}
