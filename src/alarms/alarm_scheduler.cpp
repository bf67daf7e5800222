/*
 * Picks the alarm that is due on a tick and works out what must follow. AlarmDue compares the zone
 * time's minute with the enabled alarms and notes a firing in the caller's `last`. ProcessAlarm
 * takes an alarm's index, moves the caller's notice index and returns the step left to the window
 * layer. All state lives with the caller.
 */
#include "alarms/alarm_scheduler.h"

#include <algorithm>

#include "common/trim_at_null.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// "HH:mm" of the date, as a number: the same comparison without making texts
// every second.
std::int32_t HourMinute(const OleDate& date) {
    return date.Hour() * 60 + date.Minute();
}

// Rounds down, also before day 0: -1 second gives -(86400 / 86400) = -1, where plain division
// would give 0 and merge two days.
std::int64_t ZoneDay(const OleDate& date) {
    const std::int64_t seconds = date.Seconds();
    return seconds >= 0 ? seconds / kSecondsPerDay
                        : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

}  // namespace

std::int32_t AlarmDue(const AlarmTable& table, std::int32_t alarmCount, const OleDate& zoneTime,
                      std::optional<LastAlarmMinute>& last) {
    if (alarmCount <= 0) {
        return -1;
    }
    const LastAlarmMinute present{ZoneDay(zoneTime), HourMinute(zoneTime)};
    if (last == present) {
        return -1;
    }
    const std::int32_t count = std::min<std::int32_t>(alarmCount, kAlarmSlots);
    for (std::int32_t i = 0; i < count; ++i) {
        const AlarmRecord& alarm = table[static_cast<std::size_t>(i)];
        if (alarm.Enabled != 1) {
            continue;
        }
        if (HourMinute(OleDate::FromDouble(alarm.AlarmTime)) == present.HourMinute) {
            // Set only on a firing, so an alarm enabled later in a minute that has not rung yet
            // still fires in it.
            last = present;
            return i;
        }
    }
    return -1;
}

AlarmDispatch ProcessAlarm(AlarmTable& table, std::int32_t alarmNo, std::int32_t& tipAlarmIndex) {
    if (alarmNo < 0 || alarmNo >= kAlarmSlots) {
        return {};
    }
    const AlarmRecord& alarm = table[static_cast<std::size_t>(alarmNo)];
    if (alarm.Action >= ShowNotice && alarm.Action <= ForceRebootAction) {
        // The flag is cleared even when the same alarm rings again, because AlarmTip::ShowTip
        // refuses a record whose TipShown is 1.
        if (AlarmRecord* shown = AlarmAt(table, tipAlarmIndex)) {
            shown->TipShown = 0;
            tipAlarmIndex = alarmNo;
            return {AlarmDispatch::RefillNotice, {}};
        }
        tipAlarmIndex = alarmNo;
        return {AlarmDispatch::ShowNotice, {}};
    }
    if (alarm.Action == RunFileAction) {
        return {AlarmDispatch::OpenFile, TrimAtNull(alarm.Note)};
    }
    return {};
}
