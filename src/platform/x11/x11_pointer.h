#pragma once

#include <QtGui/qwindowdefs.h>
#include <QPoint>

#include <optional>

// Whether a mouse button is held down now. Answers also while another client
// (the window manager moving a window) holds the pointer grab; false when the
// application is not on X11.
bool PointerButtonHeld();

// Where a native window's top-left corner lies on the screen, in native pixels,
// asked of the server (a window manager's move reaches Qt only later).
std::optional<QPoint> NativeWindowOrigin(WId window);
