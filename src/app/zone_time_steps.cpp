/*
 * Computes the time the clock shows and finds the zone table row that behaves like the machine's
 * zone. Both read the machine through app.Services.Time; ReadZoneTime also refreshes the bias and
 * zone state kept in app.
 */
#include "app/zone_time_steps.h"

#include "app/clock_app.h"
#include "timezones/zone_time.h"
#include "window/local_time.h"

namespace {

std::int64_t UtcSecondsAt(int year, int month) {
    // Noon on the 15th keeps the sample well inside the month, whatever the zone's offset from
    // UTC.
    return OleDate::FromParts(year, month, 15, 12).Seconds() - kUnixEpochOleSeconds;
}

// Whole seconds, rounded down also before 1970.
std::int64_t UtcSeconds(std::int64_t epochMilliseconds) {
    // Plain division rounds towards zero, so negative values are turned round first: -1500 gives
    // -(2499 / 1000) = -2, while -1000 gives -1.
    return epochMilliseconds >= 0 ? epochMilliseconds / 1000 : -((-epochMilliseconds + 999) / 1000);
}

}  // namespace

OleDate ReadZoneTime(ClockApp& app) {
    LocalTimeSource& time = *app.Services.Time;
    // Must come before MachineNow is filled, which copies the bias and state this call has just
    // renewed.
    app.LocalBiasMinutes = ReadLocalBias(time, app.LocalZoneState);
    const MachineNow now{time.LocalNow(), UtcSeconds(time.EpochMilliseconds()),
                         app.LocalBiasMinutes, app.LocalZoneState};
    return ComputeZoneTime(now, app.Settings,
                           ClockZone{app.ZoneTable, app.TimeZoneIndex, app.Rules});
}

std::int32_t RowWithMachineRules(ClockApp& app) {
    LocalTimeSource& time = *app.Services.Time;
    const int year = time.LocalNow().Year();
    YearOffsets machine;
    machine.JanuaryUtc = UtcSecondsAt(year, 1);
    machine.JulyUtc = UtcSecondsAt(year, 7);
    const std::optional<std::int32_t> january = time.OffsetAt(machine.JanuaryUtc);
    const std::optional<std::int32_t> july = time.OffsetAt(machine.JulyUtc);
    // Both samples are needed: with one alone, a zone with summer time could not be told from one
    // without.
    if (!january || !july) {
        return -1;
    }
    machine.January = *january;
    machine.July = *july;
    return RowWithOffsets(app.ZoneTable, app.Rules, machine);
}
