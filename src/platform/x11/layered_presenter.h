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
#include "face/face_patch.h"
#include "platform/x11/compositor_watch.h"
#include "platform/x11/exposure_watch.h"
#include "platform/x11/window_image.h"
#include "window/face_presenter.h"

class QWidget;

// Shows the clock's face on a frameless translucent window with per-pixel alpha,
// from an image in its shown form (premultiplied where a compositing manager
// blends the window, else the opaque look of face/opaque_look.h), and keeps the
// window's outline in step with it: the bounding shape is the set of pixels that
// are not transparent, and the input shape follows it, so clicks on the
// transparent corners and margin reach the window beneath, the buttons can only
// be hit while they are drawn, and window managers that copy the shape onto
// their frame leave those parts out too.
//
// A frame is sent in one write: the pixels that enter the outline, and those that
// leave it, as a shape request each (the window hears no Expose from them: those
// pixels are put at once), then a PutImage of each changed rectangle. Exposures by others are
// answered from the image, by putting the exposed rectangles only; every few
// minutes the whole image goes again, in case one fell in the moment the window
// did not listen. Everything is sent again whenever Qt re-creates the native window.
//
// The presenter puts the pixels into the native window itself, past Qt's backing
// store. The window should be frameless and its paintEngine() must return
// nullptr; the presenter turns on the translucent background and painting on
// screen itself, which takes effect if the native window has not been created yet.
class LayeredPresenter : public FacePresenter {
    Q_OBJECT
  public:
    explicit LayeredPresenter(QWidget& window);

    bool Show(const QImage& shown, const ShownChanges& changes) override;
    void ForgetImage() override;

    // For a caller that draws premultiplied surfaces itself: `rows` of `surface`
    // (its device-independent rows, all of it without) are taken into the
    // presenter's own image in the shown form, and what changed is sent.
    bool Push(const QImage& surface, bool regionMayHaveChanged = true);
    bool Push(const QImage& surface, std::span<const FaceRows> rows,
              bool regionMayHaveChanged = true);

    bool CompositorActive() const override { return compositor_.IsActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WId NativeWindow() const;
    // Whether an exposure of `window` is put from here: those of a window Qt
    // already knows to be seen, which holds the last frame.
    bool TakesExposure(WId window) const;
    void WatchHandle();
    // The outline set whole from the image.
    bool SetOutline(WId window);
    void PutWhole(WId window);

    QWidget& window_;
    QPointer<QWindow> watchedHandle_;
    CompositorWatch compositor_;
    const QImage* shown_ = nullptr;  // what the window holds, once put
    X11WindowImage image_;
    AlphaRegion region_;  // scratch for setting the outline whole
    // The native window that holds all of *shown_, 0 when it may have missed a frame.
    WId putWindow_ = 0;
    // The native window whose bounding shape is the image's outline, 0 for none.
    WId shapedWindow_ = 0;
    // Frames since the whole image was last put.
    int sinceWhole_ = 0;

    // Push's own: the last surface, and its shown form.
    QImage surface_;
    QImage pushed_;
    ShownChanges pushChanges_;

    // Last, so that it goes first: it calls on all of the above.
    ExposureWatch exposures_;
};
