#pragma once

#include <cstdint>

#include "common/clock_settings_record.h"
#include "timezones/ole_date.h"
#include "timezones/time_zone_table.h"

// Values of LocalZoneState.
inline constexpr std::int32_t kZoneNoDaylightRules = 0;
inline constexpr std::int32_t kZoneStandardInEffect = 1;
inline constexpr std::int32_t kZoneDaylightInEffect = 2;
inline constexpr std::int32_t kZoneUnknown = -1;

// The machine's zone as the platform reports it: the standard bias (minutes added
// to local standard time to give UTC, so UTC+08:00 is -480) and the state.
struct LocalZoneInfo {
    std::int32_t LocalBiasMinutes = 0;
    std::int32_t LocalZoneState = 0;
    friend bool operator==(const LocalZoneInfo&, const LocalZoneInfo&) = default;
};

// Stores the reported state in LocalZoneState and returns the bias, or 0 when the
// zone could not be read, so that local time is then taken as UTC.
std::int32_t GetLocalBias(const LocalZoneInfo& reported, std::int32_t& LocalZoneState);

// Minutes added to the machine's local time to give the clock's zone time. The
// daylight shift always counts as one hour, on the machine's side and the clock's.
std::int64_t ZoneTimeShiftMinutes(std::int32_t LocalBiasMinutes, std::int32_t LocalZoneState,
                                  const ClockSettings& settings);

// CurrentZoneTime for a machine whose local date-time is `localNow`.
OleDate ComputeZoneTime(const OleDate& localNow, std::int32_t LocalBiasMinutes,
                        std::int32_t LocalZoneState, const ClockSettings& settings);

// ZoneBiasMinutes := Minutes of row `index`; an index outside the table changes
// nothing. Returns whether it was a row.
bool ApplyTimeZoneRow(const TimeZoneTable& table, std::int32_t index, ClockSettings& settings);

// A clock without stored settings takes the first row with the machine's own
// offset, and daylight time when the machine is in it, so that it shows the
// machine's local time. With no such row nothing changes.
void ChooseRowForNewClock(const TimeZoneTable& table, const LocalZoneInfo& machine,
                          ClockSettings& settings, std::int32_t& TimeZoneIndex);
