#pragma once

#include <QRect>
#include <QString>

#include "alarms/alarm_record.h"

// What an alarm notice asks of its clock, which owns the alarms and outlives the
// notice: the notice reads them through this and owns no reference into them.
class AlarmNoticeHost {
  public:
    virtual ~AlarmNoticeHost() = default;

    // The alarm the notice is for (the one that rang last), or nullptr.
    virtual AlarmRecord* NoticeAlarm() = 0;
    // The notice closed: it is for no alarm now.
    virtual void NoticeClosed() = 0;
    virtual QString ClockName() const = 0;
    // The clock's time format is 24-hour.
    virtual bool TwentyFourHour() const = 0;
    // The clock's monitor, in device-independent pixels; empty where none is known.
    virtual QRect Monitor() const = 0;
};
