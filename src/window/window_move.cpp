#include "window/window_move.h"

#include <QWidget>
#include <QWindow>

#include "window/platform_window.h"

namespace {

// How often the end of a window manager's move is looked for.
constexpr int kMoveEndPollMs = 30;

}  // namespace

WindowMove::WindowMove(QWidget& window, const PlatformWindow& platform)
    : QObject(&window), window_(window), platform_(platform) {
    buttonWatch_.setInterval(kMoveEndPollMs);
    connect(&buttonWatch_, &QTimer::timeout, this, [this] {
        if (!platform_.PointerButtonHeld()) {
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
    } else if (const auto origin = platform_.NativeOrigin()) {
        // Qt hears of the window manager's last steps only later.
        const QPointF at = QPointF(*origin) / window_.devicePixelRatioF();
        window_.move(at.toPoint());
    }
    Q_EMIT Ended();
}

void WindowMove::Stop() {
    buttonWatch_.stop();
}
