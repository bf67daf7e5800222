#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "settings/clock_settings.h"
#include "window/display_monitors.h"

inline constexpr std::int32_t kMonitorTableSize = 128;

// The desktop's monitors, as the clock last read them.
struct MonitorTable {
    std::array<MonitorInfo, kMonitorTableSize> Entries{};
    std::int32_t Count = 0;
};

// Records one monitor (record size 40) unless the table is full; returns 1, to
// go on with the next monitor.
int CollectMonitor(MonitorTable& table, const MonitorInfo& monitor);

// The table from the monitors the desktop lists, as many as it holds.
void FillMonitorTable(MonitorTable& table, std::span<const MonitorInfo> monitors);

// The table from the monitors the desktop lists, then the saved monitor
// repaired: a MonitorID the table does not reach puts the clock at the top-left
// corner of the first monitor's work area, on monitor 0.
void EnumerateMonitors(MonitorTable& table, std::span<const MonitorInfo> monitors,
                       ClockSettings& settings, std::int32_t twipsPerPixelX,
                       std::int32_t twipsPerPixelY);

// Puts the clock at the top-left corner of entry 0's work area, on monitor 0.
void MoveToFirstMonitor(const MonitorTable& table, ClockSettings& settings,
                        std::int32_t twipsPerPixelX, std::int32_t twipsPerPixelY);

// After the monitors changed: the clock belongs to the monitor its centre
// (pixels) is on; on none (its monitor is gone) it goes to the top-left corner
// of the first monitor's work area. Returns whether it was moved there.
bool KeepOnAMonitor(const MonitorTable& table, ClockSettings& settings, std::int32_t centreX,
                    std::int32_t centreY, std::int32_t twipsPerPixelX, std::int32_t twipsPerPixelY);

// The first entry whose monitor rectangle holds the point, its edges included on
// all four sides: a point on an edge two monitors share belongs to the earlier.
std::optional<std::int32_t> MonitorAt(const MonitorTable& table, std::int32_t x, std::int32_t y);
