#pragma once

#include <QtGui/qwindowdefs.h>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

// Tells when another program destroys the native X window that `nativeWindow`
// names at the time (0 for none yet), as
// `xdotool windowclose` does: Qt goes on as if the window were still there,
// and the clock would live on without one. Windows that Qt itself destroys or
// replaces are not reported: by the time their DestroyNotify arrives, the widget
// has another native window or none. Qt selects structure events on its windows,
// so their destruction reaches the event filter.
class WindowGoneWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    WindowGoneWatch(QObject* parent, std::function<WId()> nativeWindow);
    ~WindowGoneWatch() override;

  Q_SIGNALS:
    // Emitted from the event loop, once.
    void Gone();

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::function<WId()> nativeWindow_;
    bool reported_ = false;
};
