#pragma once

#include "alarms/notice_host.h"

class ClockApp;

// The alarm notice's view of the running clock: the alarm that rang last, its
// name, its time format and its monitor.
class AlarmNoticeAppHost : public AlarmNoticeHost {
  public:
    explicit AlarmNoticeAppHost(ClockApp& app) : app_(app) {}

    AlarmRecord* NoticeAlarm() override;
    void NoticeClosed() override;
    QString ClockName() const override;
    bool TwentyFourHour() const override;
    QRect Monitor() const override;

  private:
    ClockApp& app_;
};
