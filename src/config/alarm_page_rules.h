#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "alarms/alarm_editing.h"
#include "alarms/alarm_record.h"

// What the alarm page works through: the clock's alarm table, shared with the
// scheduler and the notice, the time format of its record, the alarm file and
// the file system. The application provides it.
class AlarmPageHost {
  public:
    virtual ~AlarmPageHost() = default;

    virtual AlarmTable& Alarms() = 0;
    virtual std::int32_t& AlarmCount() = 0;
    virtual std::int32_t& TipAlarmIndex() = 0;
    // 1 for the 24-hour clock.
    virtual std::int32_t TimeFormat() const = 0;
    // Writes the whole table to the clock's alarm file; a failure has been shown
    // when it returns false, and the table stays as it is.
    virtual bool SaveAlarms() = 0;
    virtual bool PathExists(const QString& path) const = 0;
};

// An alarm as the page's controls show it after a click on its list item. The
// box that does not belong to its action is left as it was (no value).
struct ShownAlarm {
    int Hour = 0;
    int Minute = 0;
    std::int32_t Action = ShowNotice;
    std::int32_t Playtime = OneMinute;
    std::optional<QString> Note;
    std::optional<QString> Param;
    QString Sound;
};

// The alarm page's rules: the list of alarms with their ticks, and add,
// enable, disable and delete, each saved at once. The page's widgets show Items
// and hand every click and tick here. Items are in table order; Rows holds the
// table index of each, since a record neither on nor off (from a damaged file)
// gets no item and must not shift the ticks onto its neighbours.
class AlarmPageRules {
  public:
    explicit AlarmPageRules(AlarmPageHost& host) : host_(host) {}

    QStringList Items;
    std::vector<int> Rows;

    // Items rebuilt from the table, nothing ticked.
    void RefreshAlarmList();
    void SetTicked(int item, bool ticked);

    // Saved when added; refused (and nothing saved) for a time that exists or a full table.
    AddAlarmResult Add(const NewAlarm& alarm);
    // SetAlarm on the ticked alarms, then saved; nothing ticked changes nothing.
    void Enable(bool isEnable);
    // DeleteAlarm on the ticked alarms, then saved; nothing ticked changes nothing.
    void Delete();

    // The alarm of a list item for the controls; none for a position without one.
    std::optional<ShownAlarm> AlarmAt(int item) const;

    // The sound box after the sound dialog: its path, or the built-in sound when cancelled.
    static QString SoundAfterDialog(const QString& chosen);
    // The sound box when it loses the focus: a typed path only if the file is there.
    QString SoundAfterEdit(const QString& typed) const;

  private:
    std::vector<bool> TickedAlarms() const;

    AlarmPageHost& host_;
    std::vector<bool> ticked_;  // by list item
};
