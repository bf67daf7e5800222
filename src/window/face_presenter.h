#pragma once

#include <QObject>

#include "face/face_patch.h"

class QImage;

// Puts the face's frames on the clock's window, in their shown form (see
// face/opaque_look.h), and keeps the window's outline in step with them: only the
// face's visible pixels show and take the pointer. The window system makes one for
// each clock window (PlatformWindow::Presenter).
class FacePresenter : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Sends what `changes` says of `shown`, which the caller keeps unchanged until
    // the next call: the presenter answers exposures from it. Returns false when
    // the frame could not reach the screen (no native window yet, shapes refused);
    // it is sent whole once the window exists, but the caller should not count it.
    virtual bool Show(const QImage& shown, const ShownChanges& changes) = 0;

    // The image last given to Show is going away: nothing is put from it again,
    // and the next Show sends everything.
    virtual void ForgetImage() = 0;

    // Whether a compositing manager blends the window: frames are premultiplied then.
    virtual bool CompositorActive() const = 0;

  Q_SIGNALS:
    // A compositing manager came or went: the window's look changes, and the
    // owner of the image should send a whole frame in the new look.
    void LookChanged(bool compositor);
};
