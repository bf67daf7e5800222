#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "alarms/alarm_record.h"

// The editing rules of the alarm page, without the page: what each button does
// to the table. The page saves the file after each change that returns true.

// A new alarm as the page's controls give it.
struct NewAlarm {
    int Hour = 0;    // CombHour's item, 0 to 23
    int Minute = 0;  // CombMinute's item, 0 to 59
    std::int32_t Action = ShowNotice;
    QString Note;   // TxtNote, for actions 0 to 5
    QString Param;  // TxtParam, for action 6
    QString Sound = kDefaultAlarmSound;
    std::int32_t Playtime = OneMinute;
};

enum class AddAlarmResult { Added, TimeExists, TableFull };

// The alarm's time of day as an OLE date, as the page makes it.
double AlarmTimeOfDay(int hour, int minute);

// Into the first free slot, every field cleared first, enabled. Refused when an
// alarm of that time exists, enabled or not, or all 128 slots are in use.
AddAlarmResult AddAlarm(AlarmTable& table, std::int32_t& alarmCount, const NewAlarm& alarm);

// Enables or disables the ticked alarms (ticked[i] for alarm i). true when any was ticked.
bool SetAlarm(AlarmTable& table, std::int32_t alarmCount, const std::vector<bool>& ticked,
              bool isEnable);

// Removes the ticked alarms, the rest moving up in their order. The notice's
// alarm follows its record; -1 when that record is removed. The number removed.
int DeleteAlarm(AlarmTable& table, std::int32_t& alarmCount, const std::vector<bool>& ticked,
                std::int32_t& tipAlarmIndex);

// ListAlarm's items: "07:30 - 已启用", "07:30 AM - 已禁用"; none for other Enabled values.
QStringList AlarmListTexts(const AlarmTable& table, std::int32_t alarmCount,
                           std::int32_t timeFormat);

// CombHour's 24 items: "上午12 (00)" ... "下午11 (23)".
QStringList AlarmHourItems();

inline const QString kAlarmExistsText = QStringLiteral("闹钟已存在，请检查并重设。");
inline const QString kAlarmTableFullText = QStringLiteral("已有 128 个闹钟，无法再添加。");
