#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <cstdint>

class QWindow;

// Keeps what a desktop window asked of the window manager once the manager has
// taken it over:
// - on every desktop: some managers move it to one desktop on their own (mutter
//   did when a dialog transient for it mapped); it asks again, a few times at
//   most, so that a manager that insists is not fought;
// - its place at mapping: some managers put a window elsewhere than its
//   WM_NORMAL_HINTS ask (i3 placed a frameless window as if it had a border and a
//   title bar); it asks once more for that place after each mapping.
class DesktopWindowKeeper : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit DesktopWindowKeeper(QWindow* window);
    ~DesktopWindowKeeper() override;

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void KeepOnEveryDesktop();
    void KeepAskedPlace();

    QWindow* window_;
    std::uint32_t desktopAtom_ = 0;
    std::uint32_t hintsAtom_ = 0;
    // How often it asked for every desktop lately, and when that count began.
    int desktopAsks_ = 0;
    QTimer desktopAsksReset_;
    // After a mapping, the manager's placing is looked at for a while.
    QTimer placing_;
    int placeAsks_ = 0;
};

// The keepers a desktop window needs on X11 (this one, the shown desktop's),
// made once per window; nothing off X11.
void KeepDesktopWindow(QWindow* window);
