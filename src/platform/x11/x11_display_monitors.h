#pragma once

#include <vector>

#include "window/display_monitors.h"

// The desktop's monitors as Qt follows them on X11 (RandR), with the work areas
// the window manager publishes. Both work without a display too: empty, all zero.
std::vector<MonitorInfo> ListDisplayMonitors();
ScreenRect PrimaryWorkArea();
