/*
 * Launches another program through QProcess, refusing an empty program name before trying.
 */
#include <QProcess>

#include "platform/clock_starter.h"

bool StartClockProcess(const QString& program, const QString& clockName) {
    if (program.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(program, {clockName});
}
