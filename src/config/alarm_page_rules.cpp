#include "config/alarm_page_rules.h"

#include <algorithm>

#include "common/trim_at_null.h"
#include "timezones/ole_date.h"

namespace {

QString WithoutTrailingSpaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

}  // namespace

void AlarmPageRules::RefreshAlarmList() {
    const AlarmTable& table = host_.Alarms();
    const std::int32_t count = std::clamp<std::int32_t>(host_.AlarmCount(), 0, kAlarmSlots);
    Items = AlarmListTexts(table, count, host_.TimeFormat());
    Rows.clear();
    for (int i = 0; i < count; ++i) {
        const std::int32_t enabled = table[static_cast<std::size_t>(i)].Enabled;
        if (enabled == 0 || enabled == 1) {
            Rows.push_back(i);
        }
    }
    ticked_.assign(Rows.size(), false);
}

void AlarmPageRules::SetTicked(int item, bool ticked) {
    if (item >= 0 && static_cast<std::size_t>(item) < ticked_.size()) {
        ticked_[static_cast<std::size_t>(item)] = ticked;
    }
}

std::vector<bool> AlarmPageRules::TickedAlarms() const {
    std::vector<bool> alarms(kAlarmSlots, false);
    for (std::size_t item = 0; item < ticked_.size(); ++item) {
        if (ticked_[item]) {
            alarms[static_cast<std::size_t>(Rows[item])] = true;
        }
    }
    return alarms;
}

AddAlarmResult AlarmPageRules::Add(const NewAlarm& alarm) {
    const AddAlarmResult result = AddAlarm(host_.Alarms(), host_.AlarmCount(), alarm);
    if (result == AddAlarmResult::Added) {
        host_.SaveAlarms();
    }
    RefreshAlarmList();
    return result;
}

void AlarmPageRules::Enable(bool isEnable) {
    if (SetAlarm(host_.Alarms(), host_.AlarmCount(), TickedAlarms(), isEnable)) {
        host_.SaveAlarms();
    }
    RefreshAlarmList();
}

void AlarmPageRules::Delete() {
    if (DeleteAlarm(host_.Alarms(), host_.AlarmCount(), TickedAlarms(), host_.TipAlarmIndex()) >
        0) {
        host_.SaveAlarms();
    }
    RefreshAlarmList();
}

std::optional<ShownAlarm> AlarmPageRules::AlarmAt(int item) const {
    if (host_.AlarmCount() <= 0 || item < 0 || static_cast<std::size_t>(item) >= Rows.size()) {
        return std::nullopt;
    }
    const AlarmRecord& alarm = host_.Alarms()[static_cast<std::size_t>(Rows[item])];
    const OleDate time = OleDate::FromDouble(alarm.AlarmTime);
    ShownAlarm shown;
    shown.Hour = time.Hour();
    shown.Minute = time.Minute();
    shown.Action = std::clamp<std::int32_t>(alarm.Action, ShowNotice, RunFileAction);
    shown.Playtime = std::clamp<std::int32_t>(alarm.Playtime, OneMinute, PlayInLoop);
    if (shown.Action == RunFileAction) {
        shown.Param = TrimAtNull(alarm.Note);
    } else {
        shown.Note = WithoutTrailingSpaces(alarm.Note);
    }
    shown.Sound = TrimAtNull(alarm.Sound);
    return shown;
}

QString AlarmPageRules::SoundAfterDialog(const QString& chosen) {
    // Blanks count as empty only for this test; a chosen path is returned untrimmed.
    return chosen.trimmed().isEmpty() ? kDefaultAlarmSound : chosen;
}

QString AlarmPageRules::SoundAfterEdit(const QString& typed) const {
    return host_.PathExists(typed) ? typed : kDefaultAlarmSound;
}
