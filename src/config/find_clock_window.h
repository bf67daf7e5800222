#pragma once

#include <QString>

#include "settings/clock_windows.h"

// The window of the running clock whose caption is `caption` (this process's own
// clock, `clockName`, when `caption` is empty), brought to the front when found;
// 0 when no such clock runs.
WindowHandle FindClockWindow(ClockWindows& windows, const QString& clockName,
                             const QString& caption = {});
