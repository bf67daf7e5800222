/*
 * Writes a theme's preset into the settings record. Only colours and sizes change: ClockTheme is
 * left to the caller, as are saving and redrawing.
 */
#include "config/clock_themes.h"

#include "settings/clock_settings.h"

namespace {

// Filled by position, and the fields share one type, so swapped colours would still compile.
struct ThemeColors {
    std::int32_t TimeFontColor;
    std::int32_t DateFontColor;
    std::int32_t ClockScaleColor;
};

// Both themes share the ring and background colours of the defaults.
void PutColors(ClockSettings& s, const ThemeColors& colors) {
    s.AM24HourCircleColor = kDefaultAM24HourCircleColor;
    s.PMHourCircleColor = kDefaultPMHourCircleColor;
    s.MinuteCircleColor = kDefaultMinuteCircleColor;
    s.SecondCircleColor = kDefaultSecondCircleColor;
    s.TimeFontColor = colors.TimeFontColor;
    s.DateFontColor = colors.DateFontColor;
    s.ClockScaleColor = colors.ClockScaleColor;
    s.BackgroundColor = kResetBackgroundColor;
}

}  // namespace

void ApplyThemePreset(ClockSettings& settings, std::int32_t ThemeID) {
    if (ThemeID == kThemeCustom) {
        return;
    }
    if (ThemeID == kThemeDefault) {
        PutColors(settings,
                  {kDefaultTimeFontColor, kDefaultDateFontColor, kDefaultClockScaleColor});
    } else if (ThemeID == kThemeBlueNight) {
        // The top byte is the alpha: the time is opaque at 0xFF, the date about 80% at 0xCC (204
        // of 255) and the scale about 47% at 0x77 (119).
        PutColors(settings, {Argb(0xFF0099FF), Argb(0xCC00B0E4), Argb(0x7700B0E4)});
    }
    settings.ClockRadius = kDefaultClockRadius;
    settings.HourCircleWidth = kDefaultCircleWidth;
    settings.MinuteCircleWidth = kDefaultCircleWidth;
    settings.SecondCircleWidth = kDefaultCircleWidth;
}
