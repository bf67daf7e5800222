/*
 * Keeps a table of monitors and uses it to hold the clock's saved place on one that exists. The
 * table is refilled from scratch, then the settings are repaired against it: by index after an
 * enumeration, or by the window's centre after a change. Both repairs fall back on the same move,
 * which rewrites Left, Top and MonitorID together.
 */
#include "window/monitor_table.h"

int CollectMonitor(MonitorTable& table, const MonitorInfo& monitor) {
    if (table.Count < kMonitorTableSize) {
        MonitorInfo& entry = table.Entries[static_cast<std::size_t>(table.Count)];
        entry = monitor;
        // Set after the copy, which would otherwise overwrite it with the caller's value.
        entry.Size = kMonitorInfoSize;
        ++table.Count;
    }
    return 1;
}

void FillMonitorTable(MonitorTable& table, std::span<const MonitorInfo> monitors) {
    table = MonitorTable{};
    for (const MonitorInfo& monitor : monitors) {
        CollectMonitor(table, monitor);
    }
}

void EnumerateMonitors(MonitorTable& table, std::span<const MonitorInfo> monitors,
                       ClockSettings& settings, std::int32_t twipsPerPixelX,
                       std::int32_t twipsPerPixelY) {
    FillMonitorTable(table, monitors);
    // With two monitors, 1 is kept and 2 is repaired; with an empty table even 0 is.
    if (settings.MonitorID >= table.Count) {
        MoveToFirstMonitor(table, settings, twipsPerPixelX, twipsPerPixelY);
    }
}

void MoveToFirstMonitor(const MonitorTable& table, ClockSettings& settings,
                        std::int32_t twipsPerPixelX, std::int32_t twipsPerPixelY) {
    // Without any monitor entry 0 is all zero: the virtual screen's corner.
    const ScreenRect& work = table.Entries[0].Work;
    // Pixels to twips: a left edge of 1920 at 15 twips per pixel is stored as 28800.
    settings.Left = work.Left * twipsPerPixelX;
    settings.Top = work.Top * twipsPerPixelY;
    settings.MonitorID = 0;
}

bool KeepOnAMonitor(const MonitorTable& table, ClockSettings& settings, std::int32_t centreX,
                    std::int32_t centreY, std::int32_t twipsPerPixelX,
                    std::int32_t twipsPerPixelY) {
    if (const auto monitor = MonitorAt(table, centreX, centreY)) {
        settings.MonitorID = *monitor;
        return false;
    }
    MoveToFirstMonitor(table, settings, twipsPerPixelX, twipsPerPixelY);
    return true;
}

std::optional<std::int32_t> MonitorAt(const MonitorTable& table, std::int32_t x, std::int32_t y) {
    for (std::int32_t i = 0; i < table.Count; ++i) {
        const ScreenRect& r = table.Entries[static_cast<std::size_t>(i)].Monitor;
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) {
            return i;
        }
    }
    return std::nullopt;
}
