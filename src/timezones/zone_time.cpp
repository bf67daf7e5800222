/*
 * Computes the time a clock shows and picks the zone row of a new clock. Standard and daylight
 * settings shift the machine's local time by way of its bias; the automatic setting starts from
 * the UTC instant and asks ZoneRules, so the machine's own zone plays no part.
 */
#include "timezones/zone_time.h"

#include "timezones/zone_rules.h"

std::int32_t GetLocalBias(const LocalZoneInfo& reported, std::int32_t& LocalZoneState) {
    LocalZoneState = reported.LocalZoneState;
    return reported.LocalZoneState >= 0 ? reported.LocalBiasMinutes : 0;
}

// For a machine at UTC+08:00 (bias -480) and a clock at -300, both on standard time, the shift is
// -780: 20:00 becomes 07:00.
std::int64_t ZoneTimeShiftMinutes(std::int32_t LocalBiasMinutes, std::int32_t LocalZoneState,
                                  const ClockSettings& settings) {
    std::int64_t minutes = static_cast<std::int64_t>(settings.ZoneBiasMinutes) + LocalBiasMinutes;
    // Local time already contains the daylight hour but the bias does not, so the hour comes off
    // here.
    if (LocalZoneState == kZoneDaylightInEffect) {
        minutes -= 60;
    }
    if (settings.TimeStandard == kTimeStandardDaylight) {
        minutes += 60;
    }
    return minutes;
}

OleDate ComputeZoneTime(const OleDate& localNow, std::int32_t LocalBiasMinutes,
                        std::int32_t LocalZoneState, const ClockSettings& settings) {
    return localNow.AddMinutes(ZoneTimeShiftMinutes(LocalBiasMinutes, LocalZoneState, settings));
}

OleDate ComputeZoneTime(const MachineNow& now, const ClockSettings& settings,
                        const ClockZone& zone) {
    if (settings.TimeStandard != kTimeStandardAuto) {
        return ComputeZoneTime(now.LocalNow, now.LocalBiasMinutes, now.LocalZoneState, settings);
    }
    std::optional<std::int32_t> offset;
    if (IsTimeZoneRow(zone.TimeZoneIndex)) {
        offset = zone.Rules.OffsetAt(zone.Table[zone.TimeZoneIndex].ZoneId, now.UtcSeconds);
    }
    // Rules answer in seconds while the setting holds minutes, hence the 60, multiplied in 64
    // bits.
    return OleDate::FromSeconds(kUnixEpochOleSeconds + now.UtcSeconds)
        .AddSeconds(offset ? *offset : std::int64_t{settings.ZoneBiasMinutes} * 60);
}

bool ApplyTimeZoneRow(const TimeZoneTable& table, std::int32_t index, ClockSettings& settings) {
    if (!IsTimeZoneRow(index)) {
        return false;
    }
    settings.ZoneBiasMinutes = table[index].Minutes;
    return true;
}

std::int32_t RowWithOffsets(const TimeZoneTable& table, ZoneRules& rules,
                            const YearOffsets& machine) {
    for (int i = 0; i < kTimeZoneCount; ++i) {
        const QByteArray& zone = table[i].ZoneId;
        // An empty optional equals no number, so a zone without data cannot match.
        if (rules.OffsetAt(zone, machine.JanuaryUtc) == machine.January &&
            rules.OffsetAt(zone, machine.JulyUtc) == machine.July) {
            return i;
        }
    }
    return -1;
}

void ChooseRowForNewClock(const TimeZoneTable& table, const NewClockZone& newClock,
                          ClockSettings& settings, std::int32_t& TimeZoneIndex) {
    if (newClock.RowWithMachineRules) {
        const std::int32_t row = newClock.RowWithMachineRules();
        if (IsTimeZoneRow(row)) {
            TimeZoneIndex = row;
            settings.ZoneBiasMinutes = table[row].Minutes;
            settings.TimeStandard = kTimeStandardAuto;
            return;
        }
    }
    const LocalZoneInfo& machine = newClock.Machine;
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
    // With bias 300 in daylight time, row 14 is taken and the later shift is -300 + 300 - 60 + 60
    // = 0, which is local time. In other states TimeStandard keeps its value.
    if (machine.LocalZoneState == kZoneDaylightInEffect) {
        settings.TimeStandard = kTimeStandardDaylight;
    }
    TimeZoneIndex = row;
}
