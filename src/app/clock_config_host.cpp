#include "app/clock_config_host.h"

#include "app/clock_app.h"
#include "app/drawing_resources.h"
#include "app/hosted_pages.h"
#include "app/settings_steps.h"

ClockSettings& ClockConfigHost::Settings() {
    return app_.ClockSettings;
}

std::int32_t& ClockConfigHost::TimeZoneIndex() {
    return app_.TimeZoneIndex;
}

const TimeZoneTable& ClockConfigHost::ZoneTable() const {
    return app_.TimeZoneTable;
}

void ClockConfigHost::StoreTimeZoneIndex() {
    const std::int32_t index = app_.TimeZoneIndex;
    const QString text = index < 0 ? QString::number(index) : u' ' + QString::number(index);
    app_.Registry.WriteRegValue(ClockRegistryPath(app_.ClockName), QStringLiteral("TimeZoneIndex"),
                                text, REG_DWORD);
}

// What the list shows until the autostart entry itself is read here: the record's
// choice, which the clock keeps in step with its entry.
std::int32_t ClockConfigHost::AutorunState() {
    return app_.ClockSettings.Autorun == 0 ? 0 : 1;
}

void ClockConfigHost::ReapplySettings() {
    ::ReapplySettings(app_);
}

void ClockConfigHost::SaveSettings() {
    SaveClockSettings(app_);
}

void ClockConfigHost::FillClockManagerPage(QWidget& page) {
    ::FillClockManagerPage(app_, page);
}

void ClockConfigHost::FillAlarmPage(QWidget& page) {
    ::FillAlarmPage(app_, page);
}
