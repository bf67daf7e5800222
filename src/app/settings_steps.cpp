#include "app/settings_steps.h"

#include "app/clock_app.h"
#include "settings/clock_settings.h"

void LoadClockSettings(ClockApp& app) {
    LoadSettings(app.Registry, app.ClockName, app.TimeZoneTable,
                 LocalZoneInfo{app.LocalBiasMinutes, app.LocalZoneState}, app.ClockSettings,
                 app.TimeZoneIndex);
}

void SaveClockSettings(ClockApp& app) {
    SaveSettings(app.Registry, app.ClockName, app.ClockSettings, app.TimeZoneIndex);
}

void StoreWindowSettings(ClockApp& app) {
    // A clock that ended without saving (deleted) must not write its key again.
    if (app.ExitClockBegun) {
        return;
    }
    StoreSettingFields(app.Registry, app.ClockName, app.ClockSettings,
                       {&ClockSettings::Left, &ClockSettings::Top, &ClockSettings::MonitorID,
                        &ClockSettings::AlwaysOnTop, &ClockSettings::DisplayScale});
}
