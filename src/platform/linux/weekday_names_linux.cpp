/*
 * Reads the seven names once, at construction, and afterwards serves them from the array. The
 * locale object can go when the constructor ends, as the names are QStrings.
 */
#include "platform/linux/weekday_names_linux.h"

#include "platform/linux/time_locale.h"

LinuxWeekdayNames::LinuxWeekdayNames() {
    const TimeLocale locale;
    // nl_langinfo counts from Sunday; these names from Monday.
    static constexpr nl_item kDays[7] = {DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7, DAY_1};
    for (int i = 0; i < 7; ++i) {
        names_[i] = locale.Text(kDays[i]);
    }
}

QString LinuxWeekdayNames::FullName(int dayOfWeek) const {
    if (dayOfWeek < 1 || dayOfWeek > 7) {
        return {};
    }
    return names_[dayOfWeek - 1];
}
