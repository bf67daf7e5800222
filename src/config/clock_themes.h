#pragma once

#include <cstdint>

struct ClockSettings;

// The themes of the appearance page, by their position in its list.
enum ClockThemeId : std::int32_t {
    kThemeCustom = 0,     // "自定义": no preset
    kThemeDefault = 1,    // "默认"
    kThemeBlueNight = 2,  // "蓝色之夜"
};

// A theme's preset into the record: its eight colours (themes 1 and 2), then
// radius 48 and widths 18 for every theme but "自定义", which changes nothing.
// A theme outside the list gets the sizes only.
void ApplyThemePreset(ClockSettings& settings, std::int32_t ThemeID);
