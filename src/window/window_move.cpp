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
    // A press answered after its button came up (a busy clock) is a click. A
    // window manager's move begun now would wait for a release that has come
    // already, and take the next press for it; the grab below ends at the
    // release still queued.
    if (handle != nullptr && platform_.PointerButtonHeld() && handle->startSystemMove()) {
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
