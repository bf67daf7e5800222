#pragma once

#include "window/platform_window.h"

class LayeredPresenter;
class QWidget;

// The clock window on X11: its states and keepers from x11_window_states.h and
// desktop_window_keeper.h, the pointer asked of the server, the layered presenter,
// and the watches for a close asked from outside and for the window's end.
class X11PlatformWindow : public PlatformWindow {
    Q_OBJECT
  public:
    X11PlatformWindow(QWidget& window, const DisplayMonitors& monitors);

    void MarkDesktopWindow() override;
    bool ManagerStacks() const override;
    bool PointerButtonHeld() const override;
    std::optional<QPoint> NativeOrigin() const override;
    const DisplayMonitors& Monitors() const override { return monitors_; }
    FacePresenter& Presenter() override;

  private:
    QWidget& window_;
    const DisplayMonitors& monitors_;
    LayeredPresenter* presenter_;  // owned by the window
};
