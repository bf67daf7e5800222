/*
 * Wraps loading and saving of the alarm file so that a failure brings up a modal warning.
 */
#include "alarms/alarm_file_messages.h"

#include <QMessageBox>

#include "alarms/alarm_file.h"

namespace {

void Warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock"), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

void LoadAlarmsOrWarn(const QString& path, AlarmTable& table, std::int32_t& count) {
    // Also warns for more than 128 records, though the first 128 are then loaded.
    if (!LoadAlarms(path, table, count)) {
        Warn(kAlarmReadFailedText);
    }
}

bool SaveAlarmsOrWarn(const QString& path, const AlarmTable& table, std::int32_t count) {
    if (SaveAlarms(path, table, count)) {
        return true;
    }
    Warn(kAlarmSaveFailedText);
    return false;
}
