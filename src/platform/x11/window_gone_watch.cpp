/*
 * Passes over the events Qt receives from the X server until one is the DestroyNotify of the
 * window the callback names at that moment, then queues a single Gone and ignores the rest. Each
 * path through the filter returns false, so Qt still handles the events itself.
 */
#include "platform/x11/window_gone_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QMetaObject>

WindowGoneWatch::WindowGoneWatch(QObject* parent, std::function<WId()> nativeWindow)
    : QObject(parent), nativeWindow_(std::move(nativeWindow)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowGoneWatch::~WindowGoneWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

bool WindowGoneWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (reported_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event made by SendEvent; it is masked off before the types are
    // compared.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const WId window = nativeWindow_();
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    if (window == 0 || destroyed->window != static_cast<xcb_window_t>(window)) {
        return false;
    }
    reported_ = true;
    // Not from inside Qt's event handling: whoever listens may close windows.
    QMetaObject::invokeMethod(this, &WindowGoneWatch::Gone, Qt::QueuedConnection);
    return false;
}
