/*
 * Picks the work area for a monitor and shifts a window's place into it, scaling the area's pixels
 * to twips before each comparison.
 */
#include "window/work_area_rule.h"

ScreenRect WorkAreaOf(const MonitorTable& table, std::int32_t monitorId,
                      const ScreenRect& primaryWorkArea) {
    if (monitorId < 0 || monitorId >= table.Count) {
        return primaryWorkArea;
    }
    const MonitorInfo& entry = table.Entries[static_cast<std::size_t>(monitorId)];
    return (entry.Flags & kMonitorPrimary) != 0 ? primaryWorkArea : entry.Work;
}

WindowPlace ApplyWorkAreaRule(WindowPlace place, std::int32_t side, std::int32_t px,
                              std::int32_t py, const ScreenRect& work) {
    if (work.Left * px > place.Left) {
        place.Left = work.Left * px;
    }
    if (place.Left > (work.Right - side) * px) {
        // With a right edge of 1920, a side of 200 and 15 twips per pixel, Left ends at 25800.
        place.Left = (work.Right - side) * px;
    }
    if (place.Top > (work.Bottom - side) * py) {
        place.Top = (work.Bottom - side) * py;
    }
    if (work.Top != 0 && work.Top * py > place.Top) {
        place.Top = work.Top * py;
    }
    return place;
}
