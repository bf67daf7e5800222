/*
 * Runs the alarm file's load or save and, only on failure, holds the caller in a modal warning.
 */
#include "alarms/alarm_file_messages.h"

#include <QMessageBox>

#include "alarms/alarm_file.h"

namespace {

void Warn(const QString& text, QWidget* owner = nullptr) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock"), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

}  // namespace

void LoadAlarmsOrWarn(const QString& path, AlarmTable& table, std::int32_t& count) {
    if (!LoadAlarms(path, table, count)) {
        // Records already read stay in use: a file of 130 leaves count at 128.
        Warn(kAlarmReadFailedText);
    }
}

bool SaveAlarmsOrWarn(const QString& path, const AlarmTable& table, std::int32_t count,
                      QWidget* owner) {
    if (SaveAlarms(path, table, count)) {
        return true;
    }
    // The table is not rolled back, so it may now differ from the file.
    Warn(kAlarmSaveFailedText, owner);
    return false;
}
