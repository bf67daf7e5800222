/*
 * Moves the clock's settings between app.Settings and the store. Loading leaves two flags in app,
 * ClockSettingsLoaded and SettingsUnread, and the full save obeys both, so that values never read
 * from the store can't replace stored ones.
 */
#include "app/settings_steps.h"

#include <QLoggingCategory>

#include "app/clock_app.h"
#include "app/zone_time_steps.h"
#include "settings/clock_settings.h"

namespace {

Q_LOGGING_CATEGORY(lcStore, "quorv.store", QtWarningMsg)

}  // namespace

void LoadClockSettings(ClockApp& app) {
    // The load itself returns no error. The store's fault count is compared before and after
    // instead: 2 before and 3 after means that some read failed during this load.
    const std::uint64_t faults = app.Reg.Store().FaultCount();
    NewClockZone machine(LocalZoneInfo{app.LocalBiasMinutes, app.LocalZoneState});
    machine.RowWithMachineRules = [&app] { return RowWithMachineRules(app); };
    LoadSettings(app.Reg, app.ClockName, app.ZoneTable, machine, app.Settings, app.TimeZoneIndex);
    app.SettingsUnread = app.Reg.Store().FaultCount() != faults;
    app.ClockSettingsLoaded = true;
}

void SaveClockSettings(ClockApp& app) {
    // Before the load the record holds only zeros, and saving it would replace the stored settings
    // with them.
    if (!app.ClockSettingsLoaded) {
        return;
    }
    if (app.SettingsUnread) {
        qCCritical(lcStore).noquote()
            << "the settings of the clock" << app.ClockName
            << "were not saved: the store could not be read at the last load, and the "
               "defaults in their place would overwrite them";
        return;
    }
    SaveSettings(app.Reg, app.ClockName, app.Settings, app.TimeZoneIndex);
}

void StoreWindowSettings(ClockApp& app) {
    // A clock that ended without saving (deleted) must not write its key again.
    if (app.ExitClockBegun) {
        return;
    }
    // Only the five fields the window changes by itself are named, so edits to other settings
    // aren't stored from here.
    StoreSettingFields(app.Reg, app.ClockName, app.Settings,
                       {&ClockSettings::Left, &ClockSettings::Top, &ClockSettings::MonitorID,
                        &ClockSettings::AlwaysOnTop, &ClockSettings::DisplayScale});
}
