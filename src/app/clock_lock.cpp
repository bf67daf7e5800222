/*
 * Joins the runtime folder, which must bring its own trailing separator, to a file name made from
 * the clock's name.
 */
#include "app/clock_lock.h"

#include "alarms/clock_file_name.h"
#include "platform/file_paths.h"

QString ClockLockPath(const QString& clockName) {
    const QString folder = RuntimeFolder();
    if (folder.isEmpty()) {
        return {};
    }
    return folder + ClockFileName(clockName.toCaseFolded(), QStringLiteral(".lock"));
}
