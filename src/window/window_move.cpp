#include "window/window_move.h"

#include <QWidget>
#include <QWindow>

#include "platform/x11/x11_pointer.h"

namespace {

// How often the end of a window manager's move is looked for.
constexpr int kMoveEndPollMs = 30;

}  // namespace

WindowMove::WindowMove(QWidget& window) : QObject(&window), window_(window) {
    buttonWatch_.setInterval(kMoveEndPollMs);
    connect(&buttonWatch_, &QTimer::timeout, this, [this] {
        if (!PointerButtonHeld()) {
            buttonWatch_.stop();
            Release();
        }
    });
}

void WindowMove::Start(QPoint globalPos) {
    QWindow* handle = window_.windowHandle();
    if (handle != nullptr && handle->startSystemMove()) {
        buttonWatch_.start();
        return;
    }
    grab_ = globalPos - window_.pos();
    window_.grabMouse();
}

void WindowMove::FollowTo(QPoint globalPos) {
    if (grab_) {
        window_.move(globalPos - *grab_);
    }
}

void WindowMove::Release() {
    if (grab_) {
        grab_.reset();
        window_.releaseMouse();
    } else if (const auto origin = NativeWindowOrigin(window_.winId())) {
        // Qt hears of the window manager's last steps only later.
        const QPointF at = QPointF(*origin) / window_.devicePixelRatioF();
        window_.move(at.toPoint());
    }
    Q_EMIT Ended();
}

void WindowMove::Stop() {
    buttonWatch_.stop();
}
