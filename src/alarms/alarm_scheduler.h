#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "alarms/alarm_record.h"
#include "timezones/ole_date.h"

// The zone minute in which an alarm last fired, with its zone date.
struct LastAlarmMinute {
    std::int64_t ZoneDay = 0;     // whole days of the zone date
    std::int32_t HourMinute = 0;  // hour * 60 + minute
    friend bool operator==(const LastAlarmMinute&, const LastAlarmMinute&) = default;
};

// The scheduling step of one Timer3 tick: the alarm whose minute has come in
// the zone time of the last frame, the first enabled one in table order, at
// most one a minute; -1 for none. `last` is moved on only when one fires.
std::int32_t AlarmDue(const AlarmTable& table, std::int32_t alarmCount, const OleDate& zoneTime,
                      std::optional<LastAlarmMinute>& last);

// What ProcessAlarm leaves the window layer to do.
struct AlarmDispatch {
    enum Step { Nothing, OpenFile, ShowNotice, RefillNotice };
    Step What = Nothing;
    QString Target;  // for OpenFile
};

// Actions 0 to 5 make the alarm the one the notice shows (an open notice gives
// up its own alarm); action 6 opens the alarm's Note and leaves the notice alone.
AlarmDispatch ProcessAlarm(AlarmTable& table, std::int32_t alarmNo, std::int32_t& tipAlarmIndex);
