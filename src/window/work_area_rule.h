#pragma once

#include <cstdint>

#include "window/display_monitors.h"
#include "window/monitor_table.h"

// A window's place in twips.
struct WindowPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 0;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// The work area the clock keeps to: the desktop's own for the primary monitor
// (it follows panels that come and go), the recorded one for any other, and the
// primary's for a monitor the table does not hold.
ScreenRect WorkAreaOf(const MonitorTable& table, std::int32_t monitorId,
                      const ScreenRect& primaryWorkArea);

// Brings a window of `side` pixels at `place` inside the work area (pixels).
// The left edge is tested before the right, so a window wider than the area ends
// flush with its right edge. A work area whose top is 0 does not limit the top;
// otherwise the top is tested last, so a taller window ends flush with the top.
WindowPlace ApplyWorkAreaRule(WindowPlace place, std::int32_t side, std::int32_t twipsPerPixelX,
                              std::int32_t twipsPerPixelY, const ScreenRect& workArea);
