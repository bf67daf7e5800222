#include "platform/x11/layered_presenter.h"

#include "platform/x11/window_shape.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstring>

namespace {
Q_LOGGING_CATEGORY(lcPresent, "quorv.face.present", QtWarningMsg)

// Every five minutes at a frame a second.
constexpr int kFramesBetweenWholePuts = 300;
}  // namespace

LayeredPresenter::LayeredPresenter(QWidget& window)
    : FacePresenter(&window),
      window_(window),
      exposures_(
          nullptr, [this](WId id) { return TakesExposure(id); },
          [this](WId id, const std::vector<QRect>& rects) {
              // What a window manager's copy of the outline uncovers comes as many
              // slivers, one put for all of them costs the server less.
              constexpr std::size_t kSeparatePuts = 4;
              if (rects.size() > kSeparatePuts) {
                  QRect all;
                  for (const QRect& rect : rects) {
                      all |= rect;
                  }
                  image_.PutRect(id, *shown_, all);
              } else {
                  for (const QRect& rect : rects) {
                      image_.PutRect(id, *shown_, rect);
                  }
              }
              image_.Flush();
          }) {
    // Qt picks a 32-bit visual only for windows created with these set.
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_NoSystemBackground);
    // No backing store: paint events come straight from exposures, and the pixels
    // go to the window from here.
    window.setAttribute(Qt::WA_PaintOnScreen);
    window.installEventFilter(this);
    WatchHandle();
    connect(&compositor_, &CompositorWatch::ActiveChanged, this, [this](bool active) {
        qCDebug(lcPresent) << "compositing manager" << (active ? "started" : "gone");
        if (shown_ == &pushed_ && !surface_.isNull()) {
            ToShownImage(surface_, active, pushed_);
            pushChanges_.Clear();
            pushChanges_.Whole = true;
            Show(pushed_, pushChanges_);
        }
        Q_EMIT LookChanged(active);
    });
}

bool LayeredPresenter::Push(const QImage& surface, bool regionMayHaveChanged) {
    const qreal ratio = surface.devicePixelRatio();
    const FaceRows all{0, static_cast<int>(std::ceil(surface.height() / ratio))};
    return Push(surface, std::span<const FaceRows>(&all, 1), regionMayHaveChanged);
}

bool LayeredPresenter::Push(const QImage& surface, std::span<const FaceRows> rows, bool) {
    const qreal ratio = surface.devicePixelRatio();
    pushChanges_.Clear();
    const bool sameLayout = !surface_.isNull() && surface_.size() == surface.size() &&
                            pushed_.size() == surface.size() && shown_ == &pushed_;
    // A copy of the caller's rows, for a change of look; our own buffer allocates
    // only when the size changes.
    if (!sameLayout) {
        surface_ = surface.copy();
        surface_.setDevicePixelRatio(ratio);
        ToShownImage(surface_, CompositorActive(), pushed_);
        pushChanges_.Whole = true;
        return Show(pushed_, pushChanges_);
    }
    std::vector<FaceRows> device;
    for (const FaceRows& band : rows) {
        const FaceRows d = DeviceRows(band, ratio);
        device.push_back(d);
        const int top = std::max(d.Top, 0);
        const int bottom = std::min(d.Bottom, surface.height());
        if (bottom > top) {
            std::memcpy(surface_.scanLine(top), surface.constScanLine(top),
                        static_cast<std::size_t>(surface.bytesPerLine()) *
                            static_cast<std::size_t>(bottom - top));
        }
    }
    TakeSurfaceRows(surface_, device, CompositorActive(), pushed_, pushChanges_);
    return Show(pushed_, pushChanges_);
}

void LayeredPresenter::ForgetImage() {
    if (shown_ != &pushed_) {
        shown_ = nullptr;
        putWindow_ = 0;
    }
}

bool LayeredPresenter::Show(const QImage& shown, const ShownChanges& changes) {
    const bool newImage = shown_ != &shown;
    shown_ = &shown;
    const WId id = NativeWindow();
    if (id == 0 || shown.isNull()) {
        putWindow_ = 0;
        shapedWindow_ = 0;
        return false;
    }
    if (!image_.Prepare(id)) {
        putWindow_ = 0;
        return false;
    }
    bool shaped = true;
    if (changes.Whole || newImage || shapedWindow_ != id) {
        shaped = SetOutline(id);
    } else {
        shaped = ChangeWindowShape(id, changes.Added, changes.Removed, image_.EventMask());
    }
    // A hidden window is drawn from the image when its first exposure comes. What
    // an outline change uncovers of the window manager's frame later (it copies
    // our shape in its own time) is exposed then and put again.
    if (!window_.isVisible()) {
        putWindow_ = 0;
        image_.Flush();
        return shaped;
    }
    if (changes.Whole || newImage || putWindow_ != id || ++sinceWhole_ >= kFramesBetweenWholePuts) {
        PutWhole(id);
    } else {
        for (const QRect& rect : changes.Puts) {
            image_.PutRect(id, shown, rect);
        }
    }
    const bool sent = image_.Flush();
    putWindow_ = sent ? id : 0;
    if (!shaped) {
        qCDebug(lcPresent) << "shapes refused for window" << id;
    }
    return sent && shaped;
}

void LayeredPresenter::PutWhole(WId window) {
    image_.PutRect(window, *shown_, shown_->rect());
    sinceWhole_ = 0;
}

bool LayeredPresenter::SetOutline(WId window) {
    // Shown pixels are in the outline exactly when they are not transparent.
    region_.SetMinAlpha(1);
    region_.Update(*shown_);
    const bool fresh = window != shapedWindow_;
    const bool set = SetWindowBoundingShape(window, region_.Rects()) &&
                     (!fresh || ResetWindowInputShape(window));
    shapedWindow_ = set ? window : 0;
    return set;
}

bool LayeredPresenter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The window paints on screen: a paint event is an exposure to answer.
    if (watched == &window_ && type == QEvent::Paint) {
        const WId id = NativeWindow();
        if (id != 0 && shown_ != nullptr && !shown_->isNull()) {
            const QRect exposed = static_cast<QPaintEvent*>(event)->region().boundingRect();
            const qreal ratio = shown_->devicePixelRatio();
            const QRect native(
                QPoint(static_cast<int>(std::floor(exposed.left() * ratio)),
                       static_cast<int>(std::floor(exposed.top() * ratio))),
                QPoint(static_cast<int>(std::ceil((exposed.right() + 1) * ratio)) - 1,
                       static_cast<int>(std::ceil((exposed.bottom() + 1) * ratio)) - 1));
            if (shapedWindow_ != id) {
                SetOutline(id);
            }
            image_.PutRect(id, *shown_, native);
            image_.Flush();
        }
        return true;
    }
    // A new QWindow, or a new platform window for it, has none of our shapes.
    // Qt re-creates the X window for some flag changes inside QWindow's show,
    // telling the widget nothing; its first expose is the first sign of it.
    const bool newWindow = watched == &window_ && type == QEvent::WinIdChange;
    const bool exposed = watched == watchedHandle_ && type == QEvent::Expose;
    if (newWindow || exposed) {
        WatchHandle();
        const WId id = NativeWindow();
        if (id != 0 && (newWindow || id != shapedWindow_) && shown_ != nullptr &&
            !shown_->isNull() && image_.Prepare(id)) {
            SetOutline(id);
            image_.Flush();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool LayeredPresenter::TakesExposure(WId window) const {
    const WId id = NativeWindow();
    const QWindow* handle = window_.windowHandle();
    // Qt learns from exposures whether the window can be seen, so it gets them
    // until it knows; after that, what others uncover is put from here, past Qt's
    // paint machinery. A window that missed a frame is left to Qt and the next push.
    return id != 0 && window == id && handle != nullptr && handle->isExposed() &&
           shown_ != nullptr && !shown_->isNull() && putWindow_ == id;
}

void LayeredPresenter::WatchHandle() {
    QWindow* handle = window_.windowHandle();
    if (handle != watchedHandle_) {
        if (watchedHandle_ != nullptr) {
            watchedHandle_->removeEventFilter(this);
        }
        watchedHandle_ = handle;
        if (handle != nullptr) {
            handle->installEventFilter(this);
        }
    }
}

WId LayeredPresenter::NativeWindow() const {
    // QWindow::winId() would create the platform window; only ask an existing one.
    const QWindow* window = window_.windowHandle();
    return window != nullptr && window->handle() != nullptr ? window->winId() : 0;
}
