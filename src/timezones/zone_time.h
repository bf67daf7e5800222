#pragma once

#include <cstdint>
#include <functional>

#include "common/clock_settings_record.h"
#include "timezones/ole_date.h"
#include "timezones/time_zone_table.h"

class ZoneRules;

// Values of LocalZoneState.
inline constexpr std::int32_t kZoneNoDaylightRules = 0;
inline constexpr std::int32_t kZoneStandardInEffect = 1;
inline constexpr std::int32_t kZoneDaylightInEffect = 2;
inline constexpr std::int32_t kZoneUnknown = -1;

// TimeStandard: 0 standard time and 1 daylight time, one hour more, both from the
// machine's local time; 2 ("自动") the row's zone by its own rules.
inline constexpr std::int32_t kTimeStandardDaylight = 1;
inline constexpr std::int32_t kTimeStandardAuto = 2;

// 1970-01-01 00:00 UTC, where UTC instants are counted from, as an OleDate.
inline constexpr std::int64_t kUnixEpochOleSeconds = 25569LL * 86400;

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

// CurrentZoneTime for a machine whose local date-time is `localNow`, by the rule
// of TimeStandard 0 and 1 (any value but 1 counts as standard time).
OleDate ComputeZoneTime(const OleDate& localNow, std::int32_t LocalBiasMinutes,
                        std::int32_t LocalZoneState, const ClockSettings& settings);

// The machine's clock and zone as one frame reads them.
struct MachineNow {
    OleDate LocalNow;             // local date-time, daylight time included
    std::int64_t UtcSeconds = 0;  // the same moment, counted from 1970-01-01 UTC
    std::int32_t LocalBiasMinutes = 0;
    std::int32_t LocalZoneState = 0;
};

// The clock's zone: its row, and where the rules of the row's zone come from.
struct ClockZone {
    const TimeZoneTable& Table;
    std::int32_t TimeZoneIndex = 0;
    ZoneRules& Rules;
};

// CurrentZoneTime by the clock's TimeStandard. With 2 ("自动") the UTC instant in
// the rules of the row's zone, so that daylight time and today's offset follow
// by themselves; where the system has no data for the zone, or the index is no
// row, the instant plus ZoneBiasMinutes. Otherwise the rule above.
OleDate ComputeZoneTime(const MachineNow& now, const ClockSettings& settings,
                        const ClockZone& zone);

// ZoneBiasMinutes := Minutes of row `index`; an index outside the table changes
// nothing. Returns whether it was a row.
bool ApplyTimeZoneRow(const TimeZoneTable& table, std::int32_t index, ClockSettings& settings);

// The machine's offsets (seconds east of UTC) at two instants of the present
// year, one in mid-January and one in mid-July: both halves of any daylight rule.
struct YearOffsets {
    std::int64_t JanuaryUtc = 0;
    std::int64_t JulyUtc = 0;
    std::int32_t January = 0;
    std::int32_t July = 0;
};

// The first row whose zone has the same two offsets, or -1.
std::int32_t RowWithOffsets(const TimeZoneTable& table, ZoneRules& rules,
                            const YearOffsets& machine);

// What a clock started for the first time takes its row from: the machine's
// zone as reported and, asked only then, the first row whose zone keeps the
// machine's own rules (-1 for none).
struct NewClockZone {
    // Implicit: the machine's zone alone gives the first row with its offset.
    NewClockZone(const LocalZoneInfo& machine) : Machine(machine) {}
    LocalZoneInfo Machine;
    std::function<std::int32_t()> RowWithMachineRules;
};

// A clock without stored settings takes the row whose zone keeps the machine's
// own rules, with "自动". Where there is none, the first row with the machine's
// own offset, and daylight time when the machine is in it, so that it shows the
// machine's local time; with no such row either, nothing changes.
void ChooseRowForNewClock(const TimeZoneTable& table, const NewClockZone& machine,
                          ClockSettings& settings, std::int32_t& TimeZoneIndex);
