#pragma once

#include <QString>
#include <optional>

// Checks that the X display can be opened before Qt is started: Qt aborts the
// process without one. Returns the reason when it cannot be opened.
std::optional<QString> CheckX11Display();

// The X display this process runs on, as $DISPLAY names it, without the screen
// number (":1.0" is ":1"); empty when unset.
QString X11DisplayName();
