#pragma once

#include <QtGui/qwindowdefs.h>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <span>
#include <vector>

#include "face/alpha_region.h"
#include "platform/x11/compositor_watch.h"
#include "platform/x11/exposure_watch.h"
#include "platform/x11/window_image.h"

class QWidget;

// Shows the clock's premultiplied ARGB surface on a frameless translucent window
// with per-pixel alpha, and keeps the window's X shapes in step with it:
//  - the input shape is the set of pixels whose alpha is not 0, so clicks on the
//    transparent corners and margin reach the window beneath, and the buttons can
//    only be hit while they are drawn;
//  - while no compositing manager runs, transparent pixels would show black and
//    partly transparent ones dark, so the window shows the face's opaque look
//    (face/opaque_look.h) and its bounding shape, like its input shape, is the
//    set of pixels that look keeps; the bounding shape is removed again and the
//    pixels blend as they are when a compositing manager starts.
// Shapes are sent only when they differ from what the current native window has,
// and again whenever Qt re-creates that window (seen at its first expose).
//
// The presenter puts the pixels into the native window itself, past Qt's backing
// store, and answers the window's paint events (exposures) from its own copy.
// The window should be frameless and a tool window, and its paintEngine() must
// return nullptr; the presenter turns on the translucent background and painting
// on screen itself, which takes effect if the native window has not been created yet.
class LayeredPresenter : public QObject {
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
    // The same after only `rows` of the surface (its own device-independent rows)
    // were drawn again: only they are copied, scanned and sent, unless the size
    // changed or the window missed an earlier frame.
    bool Push(const QImage& surface, std::span<const FaceRows> rows, bool regionMayHaveChanged);

    const AlphaRegion& Region() const { return m_region; }
    bool CompositorActive() const { return m_compositor.IsActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WId NativeWindow() const;
    // Whether an exposure of `window` is put from here: those of a window Qt
    // already knows to be seen, which holds the last frame.
    bool TakesExposure(WId window) const;
    // What the window shows and takes clicks on, with or without a compositing manager.
    int MinAlpha() const;
    const QImage& ShownPixels() const;
    void FollowCompositor();
    void WatchHandle();
    bool ApplyShapes(WId window);
    // After the region changed: the window's shapes changed in place where they
    // can be, marked to be set whole where not.
    void ShapesFollowRegion(WId window);
    // Puts the rows of the last pushed surface that cover `rect` (window pixels).
    bool PutShown(WId window, const QRect& rect);
    // Copies `rows` (image pixels) of the surface, or all of it when its layout
    // differs from the copy's; true when all of it was copied.
    bool KeepCopy(const QImage& surface, std::span<const FaceRows> rows);

    QWidget& m_window;
    QPointer<QWindow> m_watchedHandle;
    CompositorWatch m_compositor;
    QImage m_shown;
    QImage m_opaqueLook;  // m_shown as it is shown without a compositing manager
    X11WindowImage m_image;
    // The native window that holds all of m_shown, 0 when it may have missed a frame.
    WId m_putWindow = 0;
    std::vector<FaceRows> m_imageRows;  // scratch: the pushed rows in image pixels
    AlphaRegion m_region;
    // What the native window m_shapedWindow has, so that nothing is sent again
    // until the region, the window or the compositor changes.
    enum class Bounding { Unknown, None, Region };
    WId m_shapedWindow = 0;
    bool m_inputCurrent = false;
    Bounding m_bounding = Bounding::Unknown;
    // Last, so that it goes first: it calls on all of the above.
    ExposureWatch m_exposures;
};
