#pragma once

#include <cstdint>
#include <vector>

// A rectangle in virtual-screen pixels, right and bottom just outside it, as the
// original platform's monitor records hold them.
struct ScreenRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

inline constexpr std::int32_t kMonitorInfoSize = 40;
inline constexpr std::int32_t kMonitorPrimary = 1;

// One monitor: record size, the monitor's rectangle, its work area (what panels
// and docks leave free) and its flags (kMonitorPrimary).
struct MonitorInfo {
    std::int32_t Size = kMonitorInfoSize;
    ScreenRect Monitor;
    ScreenRect Work;
    std::int32_t Flags = 0;

    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

// The desktop's monitors, asked of the display the program runs on.
class DisplayMonitors {
  public:
    virtual ~DisplayMonitors() = default;

    // The monitors as they are now, the primary one first, in device-independent
    // pixels. Empty without a display.
    virtual std::vector<MonitorInfo> List() const = 0;

    // The primary monitor's work area as the desktop says it now; all zero
    // without a display.
    virtual ScreenRect PrimaryWorkArea() const = 0;
};
