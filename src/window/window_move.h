#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>

class PlatformWindow;
class QWidget;

// Moving the clock by its move button (DragWindow): the window manager's own move
// where one answers, its end found by watching the button during the move only;
// elsewhere the window follows the pointer until the button is released. Ended()
// comes once the window is where the move left it.
class WindowMove : public QObject {
    Q_OBJECT
  public:
    WindowMove(QWidget& window, const PlatformWindow& platform);

    // The left button went down at `globalPos` on the move button.
    void Start(QPoint globalPos);
    // Whether the window follows the pointer now (no window manager moves it).
    bool Following() const { return grab_.has_value(); }
    // The pointer moved, or the left button came up, while following.
    void FollowTo(QPoint globalPos);
    void Release();
    void Stop();

  Q_SIGNALS:
    void Ended();

  private:
    QWidget& window_;
    const PlatformWindow& platform_;
    QTimer buttonWatch_;          // during a window manager's move
    std::optional<QPoint> grab_;  // where in the window the pointer holds it
};
