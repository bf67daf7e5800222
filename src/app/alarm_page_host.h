#pragma once

#include "config/alarm_page_rules.h"

class ClockApp;

// The alarm page's view of the running clock: its table, its record's time
// format and its alarm file.
class AlarmPageAppHost : public AlarmPageHost {
  public:
    explicit AlarmPageAppHost(ClockApp& app) : app_(app) {}

    AlarmTable& Alarms() override;
    std::int32_t& AlarmCount() override;
    std::int32_t& TipAlarmIndex() override;
    std::int32_t TimeFormat() const override;
    bool SaveAlarms() override;
    bool PathExists(const QString& path) const override;

  private:
    ClockApp& app_;
};
