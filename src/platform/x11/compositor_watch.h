#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

// Follows whether a compositing manager runs on the X screen Qt uses, that is
// whether the selection _NET_WM_CM_S<screen> has an owner. A clock started with
// the session often comes up before the compositor, and a compositor may be
// restarted or replaced, so the answer is followed, not read once.
// Off X11 (no X connection) the watch reports no compositor and never changes.
class CompositorWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit CompositorWatch(QObject* parent = nullptr);
    ~CompositorWatch() override;

    bool IsActive() const { return active_; }

  Q_SIGNALS:
    void ActiveChanged(bool active);

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    bool active_ = false;
    std::uint32_t selection_ = 0;    // the _NET_WM_CM_S<screen> atom
    std::uint32_t eventWindow_ = 0;  // ours, the XFixes events are reported on it
    std::uint8_t selectionNotify_ = 0;
};
