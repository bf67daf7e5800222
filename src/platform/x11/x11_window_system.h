#pragma once

#include "window/platform_window.h"

// The X display the program's windows are on ($DISPLAY, as Qt opened it).
class X11WindowSystem : public WindowSystem {
  public:
    std::vector<MonitorInfo> List() const override;
    ScreenRect PrimaryWorkArea() const override;
    PlatformWindow* ForClockWindow(QWidget& window) override;
    void KeepOutOfTaskbar(QWidget& window) override;
};
