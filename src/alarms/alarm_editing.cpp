/*
 * Edits the alarm table in memory and builds the texts that present it. The records in use lie
 * packed in slots 0 to alarmCount - 1: AddAlarm appends after them and DeleteAlarm closes the gaps
 * it makes. Table, count and notice index belong to the caller and have to be passed together, as
 * a deletion changes all three.
 */
#include "alarms/alarm_editing.h"

#include <algorithm>

#include "timezones/ole_date.h"

namespace {

// Keeps loops inside the table whatever count comes in: -1 becomes 0, 200 becomes 128.
std::int32_t Count(std::int32_t alarmCount) {
    return std::clamp<std::int32_t>(alarmCount, 0, kAlarmSlots);
}

// A list shorter than the table is allowed; alarms beyond its end count as not ticked.
bool Ticked(const std::vector<bool>& ticked, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < ticked.size() &&
           ticked[static_cast<std::size_t>(i)];
}

}  // namespace

// 07:30 gives 27000 / 86400.0 = 0.3125, the fraction of a day.
double AlarmTimeOfDay(int hour, int minute) {
    return (hour * 3600 + minute * 60) / 86400.0;
}

AddAlarmResult AddAlarm(AlarmTable& table, std::int32_t& alarmCount, const NewAlarm& alarm) {
    const double time = AlarmTimeOfDay(alarm.Hour, alarm.Minute);
    const std::int32_t count = Count(alarmCount);
    // To the second, as files from elsewhere may hold the same minute in another rounding.
    const OleDate wanted = OleDate::FromDouble(time);
    for (std::int32_t i = 0; i < count; ++i) {
        if (OleDate::FromDouble(table[static_cast<std::size_t>(i)].AlarmTime) == wanted) {
            return AddAlarmResult::TimeExists;
        }
    }
    // Checked after the times, so a duplicate in a full table reports TimeExists.
    if (count >= kAlarmSlots) {
        return AddAlarmResult::TableFull;
    }
    AlarmRecord record;
    record.Action = alarm.Action;
    // Note serves both kinds of action: the text for 0 to 5, Param for the others. The cut counts
    // UTF-16 units, not the file's UTF-8 bytes, so saving may shorten the text further.
    record.Note =
        (alarm.Action >= ShowNotice && alarm.Action <= ForceRebootAction ? alarm.Note : alarm.Param)
            .left(255);
    record.Enabled = 1;
    record.Sound = alarm.Sound.left(255);
    record.AlarmTime = time;
    record.Playtime = alarm.Playtime;
    table[static_cast<std::size_t>(count)] = record;
    alarmCount = count + 1;
    return AddAlarmResult::Added;
}

bool SetAlarm(AlarmTable& table, std::int32_t alarmCount, const std::vector<bool>& ticked,
              bool isEnable) {
    bool any = false;
    for (std::int32_t i = 0; i < Count(alarmCount); ++i) {
        if (Ticked(ticked, i)) {
            table[static_cast<std::size_t>(i)].Enabled = isEnable ? 1 : 0;
            any = true;
        }
    }
    return any;
}

int DeleteAlarm(AlarmTable& table, std::int32_t& alarmCount, const std::vector<bool>& ticked,
                std::int32_t& tipAlarmIndex) {
    const std::int32_t count = Count(alarmCount);
    // Marks first, then packs; a record that already held -1 goes too and is counted.
    for (std::int32_t i = 0; i < count; ++i) {
        if (Ticked(ticked, i)) {
            table[static_cast<std::size_t>(i)].Enabled = -1;
        }
    }
    std::int32_t kept = 0;
    std::int32_t tip = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        if (table[static_cast<std::size_t>(i)].Enabled == -1) {
            continue;
        }
        // With slot 1 removed, a notice on slot 2 moves to slot 1.
        if (i == tipAlarmIndex) {
            tip = kept;
        }
        // kept never passes i, so the copy overwrites only slots already dealt with.
        if (kept != i) {
            table[static_cast<std::size_t>(kept)] = table[static_cast<std::size_t>(i)];
        }
        ++kept;
    }
    std::fill(table.begin() + kept, table.begin() + count, AlarmRecord{});
    // An index outside the records, such as -1 for no notice, stays as it is.
    if (tipAlarmIndex >= 0 && tipAlarmIndex < count) {
        tipAlarmIndex = tip;
    }
    alarmCount = kept;
    return count - kept;
}

QStringList AlarmListTexts(const AlarmTable& table, std::int32_t alarmCount,
                           std::int32_t timeFormat) {
    QStringList items;
    const OleDateFormat format =
        timeFormat != 0 ? OleDateFormat::HourMinute24 : OleDateFormat::HourMinute12;
    for (std::int32_t i = 0; i < Count(alarmCount); ++i) {
        const AlarmRecord& alarm = table[static_cast<std::size_t>(i)];
        if (alarm.Enabled != 0 && alarm.Enabled != 1) {
            continue;
        }
        items << FormatOleDate(OleDate::FromDouble(alarm.AlarmTime), format) +
                     (alarm.Enabled == 1 ? QStringLiteral(" - 已启用")
                                         : QStringLiteral(" - 已禁用"));
    }
    return items;
}

QStringList AlarmHourItems() {
    QStringList items;
    for (int hour = 0; hour < 24; ++hour) {
        // Hours 0 and 12 both show as 12; 13 shows as 01.
        const int twelve = hour % 12 == 0 ? 12 : hour % 12;
        items << (hour < 12 ? QStringLiteral("上午") : QStringLiteral("下午")) +
                     QStringLiteral("%1 (%2)")
                         .arg(twelve, 2, 10, QLatin1Char('0'))
                         .arg(hour, 2, 10, QLatin1Char('0'));
    }
    return items;
}
