#pragma once

#include <QString>
#include <optional>

// Checks that the X display can be opened before Qt is started: Qt aborts the
// process without one. Returns the reason when it cannot be opened.
std::optional<QString> CheckX11Display();

// The X display this process runs on, as $DISPLAY names it, without the screen
// number (":1.0" is ":1"); empty when unset.
QString X11DisplayName();

// true when the user has not chosen a Qt platform: Qt is then told to use X11
// (XWayland in a Wayland session), since a desktop clock must place its own window.
bool QtPlatformUnchosen();
