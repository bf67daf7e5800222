#pragma once

// A user's pointer on a running clock's window, through xdotool. The buttons
// are drawn, and take the mouse, only once the pointer is over the face, so
// every step waits for what the screen shows.
#include <QDeadlineTimer>
#include <QPoint>
#include <QTest>
#include <functional>

#include "platform/x11_test_client.h"
#include "support/clock_process.h"

namespace clock_pointer {

// The default face: 246 pixels, the buttons at x 226-245 in the rows 22-41
// (close), 43-62 (settings), 64-83 (move).
inline const QPoint kFace(123, 123);
inline const QPoint kClose(235, 31);
inline const QPoint kMove(235, 73);
inline constexpr int kSide = 246;
// An opaque disc, so that the whole face takes the mouse.
inline const QString kOpaqueDisc = "BackgroundColor=-16777216";

inline QString At(int value) {
    return QString::number(value);
}

// The pointer on the face of the clock at `origin`, until the button column
// shows (on the black root window, its tiles are not black).
inline bool ShowButtons(x11_test::ForeignWindow& x11, QPoint origin) {
    Xdotool({"mousemove", At(origin.x() + kFace.x()), At(origin.y() + kFace.y())});
    return QTest::qWaitFor([&] { return x11.ScreenPixel(origin.x() + 228, origin.y() + 24) != 0; });
}

// Clicks a button of the window, then waits for `done`.
inline bool ClickButton(x11_test::ForeignWindow& x11, WindowHandle window, QPoint button,
                        const std::function<bool()>& done) {
    const QPoint origin = WindowOrigin(window);
    if (!ShowButtons(x11, origin)) {
        return false;
    }
    Xdotool({"mousemove", At(origin.x() + button.x()), At(origin.y() + button.y()), "click", "1"});
    return QTest::qWaitFor(done);
}

// Drags the move button to `target`: true once the window stands where the
// grab point is at the target. The window manager takes over the pointer some
// time after the press, so the pointer goes on moving until the window follows.
inline bool DragMoveButton(x11_test::ForeignWindow& x11, WindowHandle window, QPoint target) {
    const QPoint expected = target - kMove;
    return QTest::qWaitFor(
        [&] {
            const QPoint origin = WindowOrigin(window);
            if (!ShowButtons(x11, origin)) {
                return false;
            }
            Xdotool({"mousemove", At(origin.x() + kMove.x()), At(origin.y() + kMove.y()),
                     "mousedown", "1"});
            // Held for a time, not for a number of moves: under load (a sanitized
            // clock among many tests) the clock answers the press only seconds later,
            // and a button let go before that makes the window manager's move miss.
            const QDeadlineTimer held(10000);
            for (int step = 0; !held.hasExpired() && WindowOrigin(window) != expected; ++step) {
                Xdotool({"mousemove", At(target.x() + step % 2), At(target.y()), "mousemove",
                         At(target.x()), At(target.y())});
            }
            Xdotool({"mouseup", "1"});
            return WindowOrigin(window) == expected;
            // Each try waits for the buttons first: under load one try takes seconds.
        },
        45000);
}

}  // namespace clock_pointer
