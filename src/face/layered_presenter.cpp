#include "face/layered_presenter.h"

#include "platform/x11/window_shape.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <cstring>

namespace {
Q_LOGGING_CATEGORY(lcPresent, "quorv.face.present", QtWarningMsg)
}

LayeredPresenter::LayeredPresenter(QWidget& window) : QObject(&window), m_window(window) {
    // Qt picks a 32-bit visual only for windows created with these set.
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_NoSystemBackground);
    window.installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    WatchHandle();
    connect(&m_compositor, &CompositorWatch::ActiveChanged, this, [this](bool active) {
        qCDebug(lcPresent) << "compositing manager" << (active ? "started" : "gone");
        m_bounding = Bounding::Unknown;
        if (const WId id = NativeWindow()) {
            ApplyShapes(id);
        }
    });
    if (const WId id = NativeWindow()) {
        ApplyShapes(id);
    }
}

bool LayeredPresenter::Push(const QImage& surface, bool regionMayHaveChanged) {
    KeepCopy(surface);
    if (regionMayHaveChanged || surface.size() != m_region.ImageSize()) {
        if (m_region.Update(surface)) {
            m_inputCurrent = false;
            if (m_bounding == Bounding::Region) {
                m_bounding = Bounding::Unknown;
            }
        }
    }
    const WId id = NativeWindow();
    if (id == 0) {
        return false;
    }
    std::uint32_t boundingSequence = 0;
    const bool shaped = ApplyShapes(id, &boundingSequence);
    // Painted now rather than at the next update request, so the frame is on its
    // way to the server when the tick ends; a hidden window paints this copy when shown.
    if (m_window.isVisible()) {
        m_window.repaint();
        // Without a compositing manager every change of the outline exposes the
        // pixels it adds, and the server reports them after the repaint that
        // already covered them. A no-op request after the repaint marks the end:
        // exposures reported up to it need no second paint.
        const QWindow* handle = m_window.windowHandle();
        xcb_connection_t* connection = QtX11Connection();
        if (boundingSequence != 0 && handle != nullptr && handle->isExposed() &&
            connection != nullptr) {
            m_repaintedAfterShape = xcb_no_operation(connection).sequence;
            xcb_flush(connection);
        }
    }
    return shaped;
}

void LayeredPresenter::Paint(QPainter& painter) const {
    if (m_shown.isNull()) {
        return;
    }
    const QPainter::CompositionMode mode = painter.compositionMode();
    // The surface's alpha replaces what is there, it is not blended over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_shown);
    painter.setCompositionMode(mode);
}

bool LayeredPresenter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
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

bool LayeredPresenter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_repaintedAfterShape || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_EXPOSE) {
        return false;
    }
    const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
    if (expose->window != static_cast<xcb_window_t>(m_shapedWindow)) {
        return false;
    }
    // Events carry the low 16 bits of the last request the server had handled.
    const auto behind = static_cast<std::uint16_t>(*m_repaintedAfterShape - expose->sequence);
    if (behind >= 0x8000) {
        m_repaintedAfterShape.reset();  // a later exposure: from something else
        return false;
    }
    ++m_redundantExposures;
    return true;
}

bool LayeredPresenter::ApplyShapes(WId window, std::uint32_t* boundingSequence) {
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
                              : SetWindowBoundingShape(window, m_region.Rects(), boundingSequence);
        m_bounding = sent ? wanted : Bounding::Unknown;
    }
    const bool ok = m_inputCurrent && m_bounding == wanted;
    if (!ok) {
        qCDebug(lcPresent) << "shapes refused for window" << window;
    }
    return ok;
}

void LayeredPresenter::KeepCopy(const QImage& surface) {
    // Holding the caller's image itself would make its next clear copy the whole
    // buffer into a fresh allocation; copying into our own buffer allocates only
    // when the size or format changes.
    const bool sameLayout = !m_shown.isNull() && m_shown.size() == surface.size() &&
                            m_shown.format() == surface.format() &&
                            m_shown.bytesPerLine() == surface.bytesPerLine();
    if (sameLayout) {
        std::memcpy(m_shown.bits(), surface.constBits(),
                    static_cast<std::size_t>(surface.sizeInBytes()));
    } else {
        m_shown = surface.copy();
    }
    m_shown.setDevicePixelRatio(surface.devicePixelRatio());
}
