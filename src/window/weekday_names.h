#pragma once

#include <QString>

// Full weekday names as the user's locale writes them.
class WeekdayNames {
  public:
    virtual ~WeekdayNames() = default;
    // `dayOfWeek` counts 1 = Monday .. 7 = Sunday (OleDate::DayOfWeek); empty outside.
    virtual QString FullName(int dayOfWeek) const = 0;
};
