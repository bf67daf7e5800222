#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>

class QWindow;

// Keeps a desktop window viewable while the window manager shows the desktop
// (_NET_SHOWING_DESKTOP is 1). Openbox then hides every window but desktop,
// dock and splash ones, and reads a window's type only when it takes the
// window over. So for as long as the desktop is shown the window is handed
// back and mapped again as a splash window (openbox still moves those, and
// keeps them in the normal layer), and as a normal window once the desktop is
// hidden; its states and desktop are kept across both.
// Only under openbox: other managers hide splash windows too (KWin, Mutter),
// or spare skip-taskbar windows anyway (xfwm4), and some end showing the
// desktop when a window is mapped. IceWM iconifies the window instead, and takes
// it back from the iconic state without ending the shown desktop: there it is
// mapped again as it is.
class ShowingDesktopKeeper : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit ShowingDesktopKeeper(QWindow* window);
    ~ShowingDesktopKeeper() override;

    // The window is mapped as a splash window for the shown desktop.
    bool KeepsWindowShown() const { return splash_; }

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Whether the window should be a splash window now, and the step towards it.
    void Follow();
    // The window manager has let the window go: its states back, mapped again.
    void MapAgain();
    // Mapped again where the manager iconified it for the shown desktop and lets it be.
    void ShowAgainIfIconified();

    QWindow* window_;
    std::uint32_t root_ = 0;
    std::uint32_t showingDesktop_ = 0;  // atoms
    std::uint32_t wmState_ = 0;
    std::uint32_t windowType_ = 0;
    std::uint32_t normalType_ = 0;
    std::uint32_t splashType_ = 0;
    bool splash_ = false;
    // Handed back, waiting for the window manager to withdraw it.
    bool withdrawing_ = false;
    std::uint32_t above_ = 0;       // the window just above, before the desktop was shown
    QList<std::uint32_t> states_;   // _NET_WM_STATE as it was when handed back
    QList<std::uint32_t> desktop_;  // _NET_WM_DESKTOP
    // A manager that never answers the withdrawal does not keep the window unmapped.
    QTimer withdrawWait_;
};
