#pragma once

#include <QByteArray>
#include <QList>

#include "settings/clock_windows.h"

struct xcb_connection_t;

// The clock windows of an X display, over a connection of its own (opened at
// construction, so lookups work before and without a Qt application).
//
// Under a window manager clients sit inside its frames, so a lookup reads the
// manager's _NET_CLIENT_LIST; without one (or one that left a stale list behind)
// it walks the whole window tree. Titles are read from _NET_WM_NAME (UTF-8), else
// WM_NAME.
class X11ClockWindows : public ClockWindows {
  public:
    enum class Search { Auto, ClientList, TreeWalk };

    // `display` empty: $DISPLAY.
    explicit X11ClockWindows(const QByteArray& display = {}, Search search = Search::Auto);
    ~X11ClockWindows() override;
    X11ClockWindows(const X11ClockWindows&) = delete;
    X11ClockWindows& operator=(const X11ClockWindows&) = delete;

    bool IsConnected() const { return connection_ != nullptr; }

    WindowHandle FindWindow(const QString& windowClass, const QString& caption) override;
    bool BringToFront(WindowHandle window) override;
    bool CloseAndWait(WindowHandle window, std::chrono::milliseconds timeout) override;
    void Disconnect() override;

    // Every window with that class and title, in lookup order (tests, diagnostics).
    QList<WindowHandle> FindWindows(const QString& windowClass, const QString& caption);
    // Mapped with all its parents: shown, and under a window manager, managed (tests).
    bool IsViewable(WindowHandle window);

  private:
    bool WindowManagerRuns();
    QList<WindowHandle> Candidates();
    QList<WindowHandle> ClientList();
    QList<WindowHandle> TreeWalk();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    Search search_;
    struct Atoms {
        std::uint32_t netWmName, utf8String, netClientList, netSupportingWmCheck, netActiveWindow,
            wmProtocols, wmDeleteWindow;
    } atoms_{};
};
