#pragma once

#include "settings/clock_settings.h"

// The sizes, colours and formats a clock has after both resets.
inline ClockSettings DefaultFaceSettings() {
    ClockSettings s;
    ResetSettings(s, true);
    ResetSettings(s, false);
    return s;
}
