#pragma once

#include <QString>

// Starts `program` with the clock's name as its one argument, detached, without a
// shell (nothing in the name is interpreted). true when the process started.
bool StartClockProcess(const QString& program, const QString& clockName);
