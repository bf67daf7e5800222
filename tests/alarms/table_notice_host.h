#pragma once

#include "alarms/notice_host.h"

// A clock's side of a notice in the tests: its alarm table, and the index of the
// alarm that rang last as the scheduler sets it.
class TableNoticeHost : public AlarmNoticeHost {
  public:
    TableNoticeHost(AlarmTable& table, std::int32_t& index, const std::int32_t& timeFormat,
                    QRect monitor = {})
        : table_(table), index_(index), timeFormat_(timeFormat), monitor_(monitor) {}

    AlarmRecord* NoticeAlarm() override { return AlarmAt(table_, index_); }
    void NoticeClosed() override { index_ = -1; }
    QString ClockName() const override { return QStringLiteral("Default"); }
    bool TwentyFourHour() const override { return timeFormat_ != 0; }
    QRect Monitor() const override { return monitor_; }

  private:
    AlarmTable& table_;
    std::int32_t& index_;
    const std::int32_t& timeFormat_;
    QRect monitor_;
};
