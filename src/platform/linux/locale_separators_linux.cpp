/*
 * Hands the locale's date and time patterns to SeparatorsFromPatterns and returns its result.
 */
#include "platform/linux/locale_separators_linux.h"

#include "platform/linux/time_locale.h"

DateTimeSeparators ReadLocaleSeparators() {
    const TimeLocale locale;
    return SeparatorsFromPatterns(locale.Text(D_FMT), locale.Text(T_FMT));
}
