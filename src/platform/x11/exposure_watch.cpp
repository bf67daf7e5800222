/*
 * Hooks into the application's native event stream and pulls out X expose events. Rectangles of
 * accepted windows gather in one shared run until the server's countdown reaches zero, then go to
 * the callback together. Everything else passes on to Qt.
 */
#include "platform/x11/exposure_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>

ExposureWatch::ExposureWatch(QObject* parent, Takes takes, Exposed exposed)
    : QObject(parent), takes_(std::move(takes)), exposed_(std::move(exposed)) {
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
    // The top bit marks events sent by another client; masking it lets those count too.
    if ((event->response_type & 0x7F) != XCB_EXPOSE) {
        return false;
    }
    const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
    const WId window = expose->window;
    if (!takes_(window)) {
        return false;
    }
    run_.emplace_back(expose->x, expose->y, expose->width, expose->height);
    if (expose->count == 0) {
        // Emptied before the callback runs, so the next run starts clean.
        std::vector<QRect> run;
        run.swap(run_);
        exposed_(window, run);
    }
    return true;
}
