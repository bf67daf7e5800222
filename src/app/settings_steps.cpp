#include "app/settings_steps.h"

#include "app/clock_app.h"
#include "settings/clock_settings.h"

void LoadClockSettings(ClockApp& app) {
    LoadSettings(app.Registry, app.ClockName, app.TimeZoneTable,
                 LocalZoneInfo{app.LocalBiasMinutes, app.LocalZoneState}, app.ClockSettings,
                 app.TimeZoneIndex);
    app.ClockSettingsLoaded = true;
}

void SaveClockSettings(ClockApp& app) {
    if (!app.ClockSettingsLoaded) {
        return;
    }
    SaveSettings(app.Registry, app.ClockName, app.ClockSettings, app.TimeZoneIndex);
}
