#include "platform/x11/x11_window_system.h"

#include <QEvent>
#include <QWidget>

#include "platform/x11/x11_display_monitors.h"
#include "platform/x11/x11_platform_window.h"
#include "platform/x11/x11_window_states.h"

namespace {

// Marks each new native window of the widget it watches: the states must be on
// the window before the window manager sees it mapped.
class NoTaskbarMarker : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) {
            if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle()) {
                ApplyNoTaskbarStates(handle);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

std::vector<MonitorInfo> X11WindowSystem::List() const {
    return ListDisplayMonitors();
}

ScreenRect X11WindowSystem::PrimaryWorkArea() const {
    return ::PrimaryWorkArea();
}

PlatformWindow* X11WindowSystem::ForClockWindow(QWidget& window) {
    return new X11PlatformWindow(window, *this);
}

void X11WindowSystem::KeepOutOfTaskbar(QWidget& window) {
    window.installEventFilter(new NoTaskbarMarker(&window));
}
