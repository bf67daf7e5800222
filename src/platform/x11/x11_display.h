#pragma once

#include <QString>
#include <optional>

// Checks that the X display can be opened before Qt is started: Qt aborts the
// process without one. Returns the reason when it cannot be opened.
// Sets QT_QPA_PLATFORM=xcb when it is unset, so Wayland sessions use XWayland.
std::optional<QString> PrepareX11Display();
