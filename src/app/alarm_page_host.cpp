/*
 * Gives the alarm page access to the running clock's alarms and settings. The table, the count and
 * the notice index are handed out by reference, so the page's changes reach the clock at once,
 * before SaveAlarms writes them.
 */
#include "app/alarm_page_host.h"

#include "alarms/alarm_file_messages.h"
#include "app/clock_app.h"
#include "config/config_dialog.h"
#include "platform/file_paths.h"

AlarmTable& AlarmPageAppHost::Alarms() {
    return app_.Alarms;
}

std::int32_t& AlarmPageAppHost::AlarmCount() {
    return app_.AlarmCount;
}

std::int32_t& AlarmPageAppHost::TipAlarmIndex() {
    return app_.TipAlarmIndex;
}

std::int32_t AlarmPageAppHost::TimeFormat() const {
    return app_.Settings.TimeFormat;
}

bool AlarmPageAppHost::SaveAlarms() {
    // Saved from the alarm page: its message shows over the settings dialog.
    return SaveAlarmsOrWarn(app_.AlarmFilePath, app_.Alarms, app_.AlarmCount, app_.Dialog);
}

bool AlarmPageAppHost::PathExists(const QString& path) const {
    // The leading "::" picks the free function; without it this method would call itself without
    // end.
    return ::PathExists(path);
}
