/*
 * Tries the display named by DISPLAY with a throwaway connection, and cuts the screen number off
 * its name; nothing is kept between calls.
 */
#include "platform/x11/x11_display.h"

#include <xcb/xcb.h>

#include <cstdlib>

std::optional<QString> CheckX11Display() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return QStringLiteral("no X display: DISPLAY is not set");
    }
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error != 0) {
        return QStringLiteral("cannot open the X display \"%1\"")
            .arg(QString::fromLocal8Bit(display));
    }
    return std::nullopt;
}

QString X11DisplayName() {
    QString name = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = name.lastIndexOf(u':');
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only a dot after the colon starts a screen number: "my.host:1" stays whole.
    if (colon >= 0 && dot > colon) {
        name.truncate(dot);
    }
    return name;
}
