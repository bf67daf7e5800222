#include "platform/x11/x11_display_monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/x11/x11_work_areas.h"

namespace {

// Every screen's rectangle in native pixels, as the X server counts them.
QRect NativeGeometry(const QScreen& screen) {
    return QRect(screen.geometry().topLeft() * screen.devicePixelRatio(),
                 screen.geometry().size() * screen.devicePixelRatio());
}

std::vector<QRect> NativeMonitors() {
    std::vector<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        monitors.push_back(NativeGeometry(*screen));
    }
    return monitors;
}

ScreenRect ToScreenRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Qt's work area is the window manager's one rectangle for every monitor
// (_NET_WORKAREA) cut to the screen; where the desktop also says it per
// monitor, its own area on that monitor is taken.
QRect WorkAreaOf(const QScreen& screen, const std::vector<QRect>& desktopAreas) {
    const QRect native = NativeGeometry(screen);
    for (const QRect& area : desktopAreas) {
        if (!area.isEmpty() && native.contains(area)) {
            return QRect(area.topLeft() / screen.devicePixelRatio(),
                         area.size() / screen.devicePixelRatio());
        }
    }
    return screen.availableGeometry();
}

}  // namespace

// Qt follows the server's monitors (RandR) and the work area the window manager
// publishes from the panels' struts.
std::vector<MonitorInfo> ListDisplayMonitors() {
    std::vector<MonitorInfo> monitors;
    if (qGuiApp == nullptr) {
        return monitors;
    }
    const std::vector<QRect> desktopAreas = DesktopWorkAreas(NativeMonitors());
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        MonitorInfo monitor;
        monitor.Monitor = ToScreenRect(screen->geometry());
        monitor.Work = ToScreenRect(WorkAreaOf(*screen, desktopAreas));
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
    // Also asked in a process without a GUI application (qGuiApp would then be a
    // wrong cast).
    const QScreen* primary = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                 ? QGuiApplication::primaryScreen()
                                 : nullptr;
    return primary != nullptr
               ? ToScreenRect(WorkAreaOf(*primary, DesktopWorkAreas(NativeMonitors())))
               : ScreenRect{};
}
