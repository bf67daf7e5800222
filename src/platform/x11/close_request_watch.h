#pragma once

#include <QtGui/qwindowdefs.h>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <functional>

// Tells when the native X window that `nativeWindow` names (0 for none yet) is
// asked to close through WM_DELETE_WINDOW: by the window manager's close, by
// another clock's manager page, by the session. Qt drops that request while one
// of the program's modal dialogs blocks the window, so a clock showing its
// colour dialog could not be stopped; the watch takes the request before Qt
// does and keeps it from Qt, so that a close always runs the same way.
class CloseRequestWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    CloseRequestWatch(QObject* parent, std::function<WId()> nativeWindow);
    ~CloseRequestWatch() override;

  Q_SIGNALS:
    // Emitted from the event loop (the innermost one: a modal dialog's, while
    // one is shown).
    void CloseRequested();

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::function<WId()> nativeWindow_;
    std::uint32_t protocols_ = 0;
    std::uint32_t deleteWindow_ = 0;
};
