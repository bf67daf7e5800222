/*
 * Gives the settings dialog direct access to the running clock's state and passes its requests on
 * to the start-up and settings steps. The record and the zone index are handed out by reference,
 * so the dialog's edits reach ClockApp at once. They reach the store only through a separate call
 * to store, save or reapply.
 */
#include "app/clock_config_host.h"

#include "app/alarm_page_host.h"
#include "app/clock_app.h"
#include "app/clock_manager_host.h"
#include "app/drawing_resources.h"
#include "app/settings_steps.h"
#include "settings/autorun.h"

ClockSettings& ClockConfigHost::Settings() {
    return app_.Settings;
}

std::int32_t& ClockConfigHost::TimeZoneIndex() {
    return app_.TimeZoneIndex;
}

const TimeZoneTable& ClockConfigHost::ZoneTable() const {
    return app_.ZoneTable;
}

void ClockConfigHost::StoreTimeZoneIndex() {
    const std::int32_t index = app_.TimeZoneIndex;
    // A number that is not negative gets a leading space: 8 is written as " 8", -1 as "-1".
    const QString text = index < 0 ? QString::number(index) : u' ' + QString::number(index);
    app_.Reg.WriteRegValue(ClockRegistryPath(app_.ClockName), QStringLiteral("TimeZoneIndex"), text,
                           REG_DWORD);
}

std::int32_t ClockConfigHost::AutorunState() {
    // The leading :: selects the free function; inside this class the bare name would find the
    // member itself.
    return ::AutorunState(*app_.Services.Autorun, app_.ProgramFile, app_.ClockName,
                          app_.Settings.Autorun);
}

void ClockConfigHost::UpdateAutorun(bool changedByUser) {
    ::UpdateAutorun(*app_.Services.Autorun, app_.ProgramFile, app_.ClockName, app_.Settings.Autorun,
                    changedByUser);
}

void ClockConfigHost::ReapplySettings() {
    ::ReapplySettings(app_);
}

void ClockConfigHost::SaveSettings() {
    SaveClockSettings(app_);
}

std::unique_ptr<ClockManagerHost> ClockConfigHost::MakeClockManagerHost() {
    return std::make_unique<ClockManagerAppHost>(app_);
}

std::unique_ptr<AlarmPageHost> ClockConfigHost::MakeAlarmPageHost() {
    return std::make_unique<AlarmPageAppHost>(app_);
}
