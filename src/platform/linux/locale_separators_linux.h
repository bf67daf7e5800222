#pragma once

#include "timezones/ole_date.h"

// The date and time separators of the LC_TIME locale the process was started
// with, read from the locale's numeric date and time patterns (D_FMT and T_FMT):
// "." for de_DE; "/" and ":" where the patterns give none, as in C and zh_CN,
// whose patterns separate with words.
DateTimeSeparators ReadLocaleSeparators();
