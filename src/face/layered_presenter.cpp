#include "face/layered_presenter.h"

#include "face/opaque_look.h"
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
}

LayeredPresenter::LayeredPresenter(QWidget& window)
    : QObject(&window),
      m_window(window),
      m_exposures(
          nullptr, [this](WId id) { return TakesExposure(id); },
          [this](WId id, int top, int bottom) {
              m_image.Put(id, ShownPixels(), top, bottom - top);
          }) {
    // Qt picks a 32-bit visual only for windows created with these set.
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_NoSystemBackground);
    // No backing store: paint events come straight from exposures, and the pixels
    // go to the window from here.
    window.setAttribute(Qt::WA_PaintOnScreen);
    window.installEventFilter(this);
    WatchHandle();
    m_region.SetMinAlpha(MinAlpha());
    connect(&m_compositor, &CompositorWatch::ActiveChanged, this, [this](bool active) {
        qCDebug(lcPresent) << "compositing manager" << (active ? "started" : "gone");
        FollowCompositor();
    });
    if (const WId id = NativeWindow()) {
        ApplyShapes(id);
    }
}

int LayeredPresenter::MinAlpha() const {
    return m_compositor.IsActive() ? 1 : kOpaqueLookMinAlpha;
}

const QImage& LayeredPresenter::ShownPixels() const {
    return m_compositor.IsActive() ? m_shown : m_opaqueLook;
}

void LayeredPresenter::FollowCompositor() {
    // The outline and the pixels the server holds both change with the look.
    m_bounding = Bounding::Unknown;
    m_inputCurrent = false;
    m_region.SetMinAlpha(MinAlpha());
    if (!m_shown.isNull()) {
        m_region.Update(m_shown);
        if (!m_compositor.IsActive()) {
            const FaceRows all{0, m_shown.height()};
            ToOpaqueLook(m_shown, std::span<const FaceRows>(&all, 1), m_opaqueLook);
        }
    }
    const WId id = NativeWindow();
    if (id == 0) {
        return;
    }
    ApplyShapes(id);
    if (m_window.isVisible() && !m_shown.isNull()) {
        m_putWindow = m_image.Put(id, ShownPixels(), 0, m_shown.height()) ? id : 0;
    }
}

bool LayeredPresenter::Push(const QImage& surface, bool regionMayHaveChanged) {
    const qreal ratio = surface.devicePixelRatio();
    const FaceRows all{0, static_cast<int>(std::ceil(surface.height() / ratio))};
    return Push(surface, std::span<const FaceRows>(&all, 1), regionMayHaveChanged);
}

bool LayeredPresenter::Push(const QImage& surface, std::span<const FaceRows> rows,
                            bool regionMayHaveChanged) {
    // The surface's own rows are device-independent; its pixels are native.
    const qreal ratio = surface.devicePixelRatio();
    m_imageRows.clear();
    for (const FaceRows& band : rows) {
        m_imageRows.push_back(DeviceRows(band, ratio));
    }
    const bool copiedAll = KeepCopy(surface, m_imageRows);
    const FaceRows allRows{0, surface.height()};
    const std::span<const FaceRows> changed =
        copiedAll ? std::span<const FaceRows>(&allRows, 1) : std::span<const FaceRows>(m_imageRows);
    if (!m_compositor.IsActive() && ToOpaqueLook(m_shown, changed, m_opaqueLook)) {
        m_putWindow = 0;  // a new look image: put all of it
    }
    const WId id = NativeWindow();
    if (regionMayHaveChanged || surface.size() != m_region.ImageSize()) {
        if (m_region.Update(surface, changed)) {
            ShapesFollowRegion(id);
        }
    }
    if (id == 0) {
        m_putWindow = 0;
        return false;
    }
    const bool shaped = ApplyShapes(id);
    // Put now, so the frame is on its way to the server when the tick ends; a
    // hidden window is drawn from this copy when its first exposure comes. What
    // an outline change uncovers later (the window manager shapes its frame in
    // its own time) is exposed then and put again.
    if (!m_window.isVisible()) {
        m_putWindow = 0;
        return shaped;
    }
    bool put = true;
    const QImage& pixels = ShownPixels();
    if (m_putWindow != id) {
        put = m_image.Put(id, pixels, 0, pixels.height());
    } else {
        for (const FaceRows& band : changed) {
            put = m_image.Put(id, pixels, band.Top, band.Bottom - band.Top) && put;
        }
    }
    m_putWindow = put ? id : 0;
    return put && shaped;
}

bool LayeredPresenter::PutShown(WId window, const QRect& rect) {
    if (m_shown.isNull()) {
        return true;
    }
    // Whole rows: they lie one after the other in the image, so they go out
    // without a copy. Window pixels are device-independent; the image's are native.
    const FaceRows rows = DeviceRows({rect.top(), rect.bottom() + 1}, m_shown.devicePixelRatio());
    return m_image.Put(window, ShownPixels(), rows.Top, rows.Bottom - rows.Top);
}

bool LayeredPresenter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The window paints on screen: a paint event is an exposure to answer.
    if (watched == &m_window && type == QEvent::Paint) {
        if (const WId id = NativeWindow()) {
            PutShown(id, static_cast<QPaintEvent*>(event)->region().boundingRect());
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
        if (id != 0 && (newWindow || id != m_shapedWindow)) {
            ApplyShapes(id);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool LayeredPresenter::TakesExposure(WId window) const {
    const WId id = NativeWindow();
    const QWindow* handle = m_window.windowHandle();
    // Qt learns from exposures whether the window can be seen, so it gets them
    // until it knows; after that, what the window manager uncovers (each second,
    // while it shapes its frame after our outline without a compositing manager)
    // is put from here, past Qt's paint machinery. A window that missed a frame
    // is left to Qt and the next push.
    return id != 0 && window == id && handle != nullptr && handle->isExposed() &&
           !m_shown.isNull() && m_putWindow == id;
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

void LayeredPresenter::ShapesFollowRegion(WId window) {
    // The window has the last region: send only what changed where rows were
    // scanned again; otherwise the region is set whole by ApplyShapes.
    const bool partial = window != 0 && window == m_shapedWindow && !m_region.LastUpdateWasWhole();
    const auto added = m_region.Added();
    const auto removed = m_region.Removed();
    m_inputCurrent = partial && m_inputCurrent && ChangeWindowShape(window, false, added, removed);
    if (m_bounding == Bounding::Region &&
        !(partial && ChangeWindowShape(window, true, added, removed))) {
        m_bounding = Bounding::Unknown;
    }
}

bool LayeredPresenter::ApplyShapes(WId window) {
    if (window != m_shapedWindow) {
        m_shapedWindow = window;
        m_inputCurrent = false;
        m_bounding = Bounding::Unknown;
    }
    if (!m_inputCurrent) {
        m_inputCurrent = SetWindowInputShape(window, m_region.Rects());
    }
    const Bounding wanted = m_compositor.IsActive() ? Bounding::None : Bounding::Region;
    if (m_bounding != wanted) {
        const bool sent = wanted == Bounding::None
                              ? ClearWindowBoundingShape(window)
                              : SetWindowBoundingShape(window, m_region.Rects());
        m_bounding = sent ? wanted : Bounding::Unknown;
    }
    const bool ok = m_inputCurrent && m_bounding == wanted;
    if (!ok) {
        qCDebug(lcPresent) << "shapes refused for window" << window;
    }
    return ok;
}

bool LayeredPresenter::KeepCopy(const QImage& surface, std::span<const FaceRows> rows) {
    // Holding the caller's image itself would make its next clear copy the whole
    // buffer into a fresh allocation; copying into our own buffer allocates only
    // when the size or format changes.
    const bool sameLayout = !m_shown.isNull() && m_shown.size() == surface.size() &&
                            m_shown.format() == surface.format() &&
                            m_shown.bytesPerLine() == surface.bytesPerLine();
    m_shown.setDevicePixelRatio(surface.devicePixelRatio());
    if (!sameLayout) {
        m_shown = surface.copy();
        m_shown.setDevicePixelRatio(surface.devicePixelRatio());
        return true;
    }
    const auto stride = static_cast<std::size_t>(surface.bytesPerLine());
    for (const FaceRows& band : rows) {
        const int top = std::max(band.Top, 0);
        const int bottom = std::min(band.Bottom, surface.height());
        if (bottom > top) {
            std::memcpy(m_shown.scanLine(top), surface.constScanLine(top),
                        stride * static_cast<std::size_t>(bottom - top));
        }
    }
    return false;
}
