#pragma once

#include "settings/clock_settings.h"

// The sizes and colours a clock starts with.
inline ClockSettings DefaultFaceSettings() {
    ClockSettings s;
    s.ClockRadius = 48;
    s.HourCircleWidth = 18;
    s.MinuteCircleWidth = 18;
    s.SecondCircleWidth = 18;
    s.AM24HourCircleColor = Argb(0xFFDB5C1C);
    s.PMHourCircleColor = Argb(0xFFFFC90E);
    s.MinuteCircleColor = Argb(0xFF2272CD);
    s.SecondCircleColor = Argb(0xFF71A713);
    s.TimeFontColor = Argb(0xFFFFFFFF);
    s.DateFontColor = Argb(0xFF777777);
    s.ClockScaleColor = Argb(0x77777777);
    s.BackgroundColor = Argb(0xFF000000);
    s.ClockTheme = 1;
    return s;
}
