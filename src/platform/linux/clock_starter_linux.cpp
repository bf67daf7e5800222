/*
 * Launches a program as a detached process that keeps running after this one exits.
 */
#include <QProcess>

#include "common/command_line_options.h"
#include "platform/clock_starter.h"

bool StartClockProcess(const QString& program, const QString& clockName) {
    if (program.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(program, ClockStartArguments(clockName));
}
