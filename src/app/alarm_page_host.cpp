/*
 * Forwards the alarm page's calls to the ClockApp. The table, the count and the notice index go
 * out as references, so what the page writes there changes the running clock at once.
 */
#include "app/alarm_page_host.h"

#include "app/alarm_steps.h"
#include "app/clock_app.h"
#include "platform/file_paths.h"

::AlarmTable& AlarmPageAppHost::AlarmTable() {
    return app_.AlarmTable;
}

std::int32_t& AlarmPageAppHost::AlarmCount() {
    return app_.AlarmCount;
}

std::int32_t& AlarmPageAppHost::TipAlarmIndex() {
    return app_.TipAlarmIndex;
}

std::int32_t AlarmPageAppHost::TimeFormat() const {
    return app_.ClockSettings.TimeFormat;
}

bool AlarmPageAppHost::SaveAlarms() {
    return SaveAlarmFile(app_);
}

bool AlarmPageAppHost::PathExists(const QString& path) const {
    // The leading :: reaches the free function; without it this method would call itself without
    // end.
    return ::PathExists(path);
}
