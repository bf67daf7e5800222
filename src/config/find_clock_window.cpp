/*
 * Looks up a clock's window by class and caption, using the clock's standard caption when none is
 * given, and raises it if found.
 */
#include "config/find_clock_window.h"

#include "common/clock_identity.h"

WindowHandle FindClockWindow(ClockWindows& windows, const QString& clockName,
                             const QString& caption) {
    const QString wanted = caption.isEmpty() ? ClockCaption(clockName) : caption;
    const WindowHandle window = windows.FindWindow(QString::fromUtf16(kClockWindowClass), wanted);
    if (window != 0) {
        windows.BringToFront(window);
    }
    return window;
}
