/*
 * Gathers the Expose events of accepted windows into one vertical band and reports it when the run
 * ends. m_takes picks the windows; events of others pass on untouched.
 */
#include "platform/x11/exposure_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <algorithm>

ExposureWatch::ExposureWatch(QObject* parent, Takes takes, Exposed exposed)
    : QObject(parent), m_takes(std::move(takes)), m_exposed(std::move(exposed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ExposureWatch::~ExposureWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

bool ExposureWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_EXPOSE) {
        return false;
    }
    const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
    const WId window = expose->window;
    if (!m_takes(window)) {
        return false;
    }
    const int top = expose->y;
    const int bottom = expose->y + expose->height;
    // An empty band means that a new run starts. Rectangles at y 10, height 20 and y 50, height 5
    // give 10 to 55, the bottom being exclusive.
    const bool none = m_bottom <= m_top;
    m_top = none ? top : std::min(m_top, top);
    m_bottom = none ? bottom : std::max(m_bottom, bottom);
    // count is the number of Expose events still to follow, so 0 ends the run.
    if (expose->count == 0) {
        const int runTop = m_top;
        const int runBottom = m_bottom;
        // Cleared before the callback, so that events arriving during it start a fresh band.
        m_top = m_bottom = 0;
        m_exposed(window, runTop, runBottom);
    }
    // Taken events stop here and do not reach Qt's own handling.
    return true;
}
