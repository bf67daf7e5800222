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
      m_window(window),
      m_exposures(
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
                  m_image.PutRect(id, *m_shown, all);
              } else {
                  for (const QRect& rect : rects) {
                      m_image.PutRect(id, *m_shown, rect);
                  }
              }
              m_image.Flush();
          }) {
    // Qt picks a 32-bit visual only for windows created with these set.
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_NoSystemBackground);
    // No backing store: paint events come straight from exposures, and the pixels
    // go to the window from here.
    window.setAttribute(Qt::WA_PaintOnScreen);
    window.installEventFilter(this);
    WatchHandle();
    connect(&m_compositor, &CompositorWatch::ActiveChanged, this, [this](bool active) {
        qCDebug(lcPresent) << "compositing manager" << (active ? "started" : "gone");
        if (m_shown == &m_pushed && !m_surface.isNull()) {
            ToShownImage(m_surface, active, m_pushed);
            m_pushChanges.Clear();
            m_pushChanges.Whole = true;
            Show(m_pushed, m_pushChanges);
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
    m_pushChanges.Clear();
    const bool sameLayout = !m_surface.isNull() && m_surface.size() == surface.size() &&
                            m_pushed.size() == surface.size() && m_shown == &m_pushed;
    // A copy of the caller's rows, for a change of look; our own buffer allocates
    // only when the size changes.
    if (!sameLayout) {
        m_surface = surface.copy();
        m_surface.setDevicePixelRatio(ratio);
        ToShownImage(m_surface, CompositorActive(), m_pushed);
        m_pushChanges.Whole = true;
        return Show(m_pushed, m_pushChanges);
    }
    std::vector<FaceRows> device;
    for (const FaceRows& band : rows) {
        const FaceRows d = DeviceRows(band, ratio);
        device.push_back(d);
        const int top = std::max(d.Top, 0);
        const int bottom = std::min(d.Bottom, surface.height());
        if (bottom > top) {
            std::memcpy(m_surface.scanLine(top), surface.constScanLine(top),
                        static_cast<std::size_t>(surface.bytesPerLine()) *
                            static_cast<std::size_t>(bottom - top));
        }
    }
    TakeSurfaceRows(m_surface, device, CompositorActive(), m_pushed, m_pushChanges);
    return Show(m_pushed, m_pushChanges);
}

void LayeredPresenter::ForgetImage() {
    if (m_shown != &m_pushed) {
        m_shown = nullptr;
        m_putWindow = 0;
    }
}

bool LayeredPresenter::Show(const QImage& shown, const ShownChanges& changes) {
    const bool newImage = m_shown != &shown;
    m_shown = &shown;
    const WId id = NativeWindow();
    if (id == 0 || shown.isNull()) {
        m_putWindow = 0;
        m_shapedWindow = 0;
        return false;
    }
    if (!m_image.Prepare(id)) {
        m_putWindow = 0;
        return false;
    }
    bool shaped = true;
    if (changes.Whole || newImage || m_shapedWindow != id) {
        shaped = SetOutline(id);
    } else {
        shaped = ChangeWindowShape(id, changes.Added, changes.Removed, m_image.EventMask());
    }
    // A hidden window is drawn from the image when its first exposure comes. What
    // an outline change uncovers of the window manager's frame later (it copies
    // our shape in its own time) is exposed then and put again.
    if (!m_window.isVisible()) {
        m_putWindow = 0;
        m_image.Flush();
        return shaped;
    }
    if (changes.Whole || newImage || m_putWindow != id || ++m_sinceWhole >= kFramesBetweenWholePuts) {
        PutWhole(id);
    } else {
        for (const QRect& rect : changes.Puts) {
            m_image.PutRect(id, shown, rect);
        }
    }
    const bool sent = m_image.Flush();
    m_putWindow = sent ? id : 0;
    if (!shaped) {
        qCDebug(lcPresent) << "shapes refused for window" << id;
    }
    return sent && shaped;
}

void LayeredPresenter::PutWhole(WId window) {
    m_image.PutRect(window, *m_shown, m_shown->rect());
    m_sinceWhole = 0;
}

bool LayeredPresenter::SetOutline(WId window) {
    // Shown pixels are in the outline exactly when they are not transparent.
    m_region.SetMinAlpha(1);
    m_region.Update(*m_shown);
    const bool fresh = window != m_shapedWindow;
    const bool set = SetWindowBoundingShape(window, m_region.Rects()) &&
                     (!fresh || ResetWindowInputShape(window));
    m_shapedWindow = set ? window : 0;
    return set;
}

bool LayeredPresenter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The window paints on screen: a paint event is an exposure to answer.
    if (watched == &m_window && type == QEvent::Paint) {
        const WId id = NativeWindow();
        if (id != 0 && m_shown != nullptr && !m_shown->isNull()) {
            const QRect exposed = static_cast<QPaintEvent*>(event)->region().boundingRect();
            const qreal ratio = m_shown->devicePixelRatio();
            const QRect native(QPoint(static_cast<int>(std::floor(exposed.left() * ratio)),
                                      static_cast<int>(std::floor(exposed.top() * ratio))),
                               QPoint(static_cast<int>(std::ceil((exposed.right() + 1) * ratio)) - 1,
                                      static_cast<int>(std::ceil((exposed.bottom() + 1) * ratio)) - 1));
            if (m_shapedWindow != id) {
                SetOutline(id);
            }
            m_image.PutRect(id, *m_shown, native);
            m_image.Flush();
        }
        return true;
    }
    // A new QWindow, or a new platform window for it, has none of our shapes.
    // Qt re-creates the X window for some flag changes inside QWindow's show,
    // telling the widget nothing; its first expose is the first sign of it.
    const bool newWindow = watched == &m_window && type == QEvent::WinIdChange;
    const bool exposed = watched == m_watchedHandle && type == QEvent::Expose;
    if (newWindow || exposed) {
        WatchHandle();
        const WId id = NativeWindow();
        if (id != 0 && (newWindow || id != m_shapedWindow) && m_shown != nullptr &&
            !m_shown->isNull() && m_image.Prepare(id)) {
            SetOutline(id);
            m_image.Flush();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool LayeredPresenter::TakesExposure(WId window) const {
    const WId id = NativeWindow();
    const QWindow* handle = m_window.windowHandle();
    // Qt learns from exposures whether the window can be seen, so it gets them
    // until it knows; after that, what others uncover is put from here, past Qt's
    // paint machinery. A window that missed a frame is left to Qt and the next push.
    return id != 0 && window == id && handle != nullptr && handle->isExposed() &&
           m_shown != nullptr && !m_shown->isNull() && m_putWindow == id;
}

void LayeredPresenter::WatchHandle() {
    QWindow* handle = m_window.windowHandle();
    if (handle != m_watchedHandle) {
        if (m_watchedHandle != nullptr) {
            m_watchedHandle->removeEventFilter(this);
        }
        m_watchedHandle = handle;
        if (handle != nullptr) {
            handle->installEventFilter(this);
        }
    }
}

WId LayeredPresenter::NativeWindow() const {
    // QWindow::winId() would create the platform window; only ask an existing one.
    const QWindow* window = m_window.windowHandle();
    return window != nullptr && window->handle() != nullptr ? window->winId() : 0;
}
