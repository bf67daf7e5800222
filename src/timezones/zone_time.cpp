/*
 * Works out the time a clock shows from the machine's local time, and fills in the zone settings
 * that the sum uses. GetLocalBias supplies the bias and state that ComputeZoneTime takes. The
 * clock's side, ZoneBiasMinutes and TimeStandard in ClockSettings, is written by ApplyTimeZoneRow
 * and ChooseRowForNewClock.
 */
#include "timezones/zone_time.h"

std::int32_t GetLocalBias(const LocalZoneInfo& reported, std::int32_t& LocalZoneState) {
    LocalZoneState = reported.LocalZoneState;
    return reported.LocalZoneState >= 0 ? reported.LocalBiasMinutes : 0;
}

std::int64_t ZoneTimeShiftMinutes(std::int32_t LocalBiasMinutes, std::int32_t LocalZoneState,
                                  const ClockSettings& settings) {
    std::int64_t minutes = static_cast<std::int64_t>(settings.ZoneBiasMinutes) + LocalBiasMinutes;
    if (LocalZoneState == kZoneDaylightInEffect) {
        // Local time in daylight runs an hour ahead of the standard bias. For bias -60, state 2
        // and a clock at offset 0 the shift is -120, so 14:00 becomes 12:00.
        minutes -= 60;
    }
    if (settings.TimeStandard == 1) {
        minutes += 60;
    }
    return minutes;
}

OleDate ComputeZoneTime(const OleDate& localNow, std::int32_t LocalBiasMinutes,
                        std::int32_t LocalZoneState, const ClockSettings& settings) {
    return localNow.AddMinutes(ZoneTimeShiftMinutes(LocalBiasMinutes, LocalZoneState, settings));
}

bool ApplyTimeZoneRow(const TimeZoneTable& table, std::int32_t index, ClockSettings& settings) {
    if (!IsTimeZoneRow(index)) {
        return false;
    }
    settings.ZoneBiasMinutes = table[index].Minutes;
    return true;
}

void ChooseRowForNewClock(const TimeZoneTable& table, const LocalZoneInfo& machine,
                          ClockSettings& settings, std::int32_t& TimeZoneIndex) {
    // Negated in 64 bits: a bias of INT32_MIN has no 32-bit negation and no row.
    const std::int64_t offset = -static_cast<std::int64_t>(machine.LocalBiasMinutes);
    if (offset < INT32_MIN || offset > INT32_MAX) {
        return;
    }
    const std::int32_t row = FirstRowWithMinutes(table, static_cast<std::int32_t>(offset));
    if (row < 0) {
        return;
    }
    settings.ZoneBiasMinutes = static_cast<std::int32_t>(offset);
    if (machine.LocalZoneState == kZoneDaylightInEffect) {
        // Adds back the hour taken off for the machine's daylight time, so the shift comes to 0.
        settings.TimeStandard = 1;
    }
    TimeZoneIndex = row;
}
