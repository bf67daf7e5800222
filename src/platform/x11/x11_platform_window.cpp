/*
 * Ties the clock widget to the X11 helpers. The constructor creates the presenter and two watches,
 * and passes the watches' signals on as this object's own; the remaining methods forward to free
 * functions or to the presenter.
 */
#include "platform/x11/x11_platform_window.h"

#include <QWidget>
#include <QWindow>

#include "platform/x11/close_request_watch.h"
#include "platform/x11/desktop_window_keeper.h"
#include "platform/x11/layered_presenter.h"
#include "platform/x11/window_gone_watch.h"
#include "platform/x11/x11_pointer.h"
#include "platform/x11/x11_window_states.h"

X11PlatformWindow::X11PlatformWindow(QWidget& window, const DisplayMonitors& monitors)
    : PlatformWindow(&window),
      window_(window),
      monitors_(monitors),
      presenter_(new LayeredPresenter(window)) {
    const auto nativeWindow = [&window]() -> WId {
        // Only an existing platform window is asked for its id; winId() would make one.
        const QWindow* handle = window.windowHandle();
        // A QWindow may exist before its platform window does, so both are tested; 0 stands for no
        // native window yet.
        return handle != nullptr && handle->handle() != nullptr ? handle->winId() : 0;
    };
    auto* gone = new WindowGoneWatch(this, nativeWindow);
    auto* closeRequest = new CloseRequestWatch(this, nativeWindow);
    connect(closeRequest, &CloseRequestWatch::CloseRequested, this,
            &PlatformWindow::CloseRequested);
    connect(gone, &WindowGoneWatch::Gone, this, &PlatformWindow::Gone);
}

void X11PlatformWindow::MarkDesktopWindow() {
    // Before the widget has a QWindow this does nothing, so call it after the native window is
    // created.
    if (QWindow* handle = window_.windowHandle()) {
        ApplyDesktopWindowStates(handle);
        KeepDesktopWindow(handle);
    }
}

bool X11PlatformWindow::ManagerStacks() const {
    return WindowManagerStacks();
}

bool X11PlatformWindow::PointerButtonHeld() const {
    // The leading :: picks the free function; without it the method would call itself.
    return ::PointerButtonHeld();
}

std::optional<QPoint> X11PlatformWindow::NativeOrigin() const {
    // Unlike the constructor's lookup, this winId() creates the native window if there is none.
    return NativeWindowOrigin(window_.winId());
}

FacePresenter& X11PlatformWindow::Presenter() {
    return *presenter_;
}
