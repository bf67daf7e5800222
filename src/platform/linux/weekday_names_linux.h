#pragma once

#include <array>

#include "window/weekday_names.h"

// Weekday names of the LC_TIME locale the process was started with (LC_ALL,
// LC_TIME, LANG as the C library reads them), converted from the locale's
// character set. A locale that cannot be loaded gives the C locale's names.
class LinuxWeekdayNames : public WeekdayNames {
  public:
    LinuxWeekdayNames();
    QString FullName(int dayOfWeek) const override;

  private:
    std::array<QString, 7> names_;  // Monday first
};
