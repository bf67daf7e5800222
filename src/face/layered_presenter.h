#pragma once

#include <QtGui/qwindowdefs.h>
#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <optional>

#include "face/alpha_region.h"
#include "platform/x11/compositor_watch.h"

class QPainter;
class QWidget;

// Shows the clock's premultiplied ARGB surface on a frameless translucent window
// with per-pixel alpha, and keeps the window's X shapes in step with it:
//  - the input shape is the set of pixels whose alpha is not 0, so clicks on the
//    transparent corners and margin reach the window beneath, and the buttons can
//    only be hit while they are drawn;
//  - while no compositing manager runs, transparent pixels would show black, so
//    the bounding shape is the same set; it is removed again when one starts.
// Shapes are sent only when they differ from what the current native window has,
// and again whenever Qt re-creates that window (seen at its first expose).
//
// The window's paintEvent calls Paint(). The window should be frameless and a
// tool window; the presenter turns on the translucent background itself, which
// takes effect if the native window has not been created yet.
class LayeredPresenter : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit LayeredPresenter(QWidget& window);

    // Shows `surface` now, drawn at its own device pixel ratio (which should be the
    // window's). The caller's image is copied, so it may be cleared and drawn again
    // at once. The outline is scanned again only when `regionMayHaveChanged` or the
    // size differs from the last scanned one.
    // Returns false when the frame could not reach the screen (no native window yet,
    // shapes refused); the frame is kept and shown once the window exists, but the
    // caller should push again.
    bool Push(const QImage& surface, bool regionMayHaveChanged);

    // Draws the last pushed surface; call it from the window's paintEvent.
    void Paint(QPainter& painter) const;

    const AlphaRegion& Region() const { return m_region; }
    // Exposures the server reported for outline changes that the frame sent right
    // after them had already repainted; they are not painted a second time.
    std::uint64_t RedundantExposures() const { return m_redundantExposures; }
    bool CompositorActive() const { return m_compositor.IsActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    WId NativeWindow() const;
    void WatchHandle();
    bool ApplyShapes(WId window, std::uint32_t* boundingSequence = nullptr);
    void KeepCopy(const QImage& surface);

    QWidget& m_window;
    QPointer<QWindow> m_watchedHandle;
    CompositorWatch m_compositor;
    QImage m_shown;
    AlphaRegion m_region;
    // What the native window m_shapedWindow has, so that nothing is sent again
    // until the region, the window or the compositor changes.
    enum class Bounding { Unknown, None, Region };
    WId m_shapedWindow = 0;
    bool m_inputCurrent = false;
    Bounding m_bounding = Bounding::Unknown;
    // Sequence number of a request sent after the full repaint that followed an
    // outline change; exposures the server reported up to it are covered.
    std::optional<std::uint32_t> m_repaintedAfterShape;
    std::uint64_t m_redundantExposures = 0;
};
