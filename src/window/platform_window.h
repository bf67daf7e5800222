#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "window/display_monitors.h"

class FacePresenter;
class QWidget;

// The window system's side of the clock window, one for each: how the desktop
// keeps it, where the server has it, the pointer's buttons, and the presenter
// that puts its frames. Made by WindowSystem::ForClockWindow; the window owns it.
class PlatformWindow : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The window's native window is new (first made, or made again by Qt): marks it
    // as a desktop window (on every desktop, out of the taskbar and the pager)
    // before the window manager sees it mapped, and keeps it so once the manager
    // has taken it over.
    virtual void MarkDesktopWindow() = 0;

    // A window manager runs and stacks windows by their states: leaving the
    // topmost layer then needs no lowering, which some managers answer by handing
    // the keyboard to the window below.
    virtual bool ManagerStacks() const = 0;

    // Whether a mouse button is held down now, also while another client (the
    // window manager moving the window) holds the pointer grab.
    virtual bool PointerButtonHeld() const = 0;

    // Where the native window's top-left corner lies on the screen, in native
    // pixels, asked of the server (a window manager's move reaches Qt only later).
    virtual std::optional<QPoint> NativeOrigin() const = 0;

    // The desktop's monitors and work areas, as the window's display has them.
    virtual const DisplayMonitors& Monitors() const = 0;

    virtual FacePresenter& Presenter() = 0;

  Q_SIGNALS:
    // The window is asked to close from outside: by the window manager's close,
    // another clock's manager page, the session; also while one of the program's
    // modal dialogs blocks the window.
    void CloseRequested();
    // Another program destroyed the native window; once.
    void Gone();
};

// The window system the program's windows live in, and its monitors.
class WindowSystem : public DisplayMonitors {
  public:
    // The platform side of the clock window `window`, a child of it. The window
    // should be frameless and its paintEngine() must return nullptr: the
    // presenter puts its pixels past Qt's backing store.
    virtual PlatformWindow* ForClockWindow(QWidget& window) = 0;

    // Keeps `window`, one of the program's other windows, out of the taskbar and
    // the pager, each time it gets a native window.
    virtual void KeepOutOfTaskbar(QWidget& window) = 0;
};
