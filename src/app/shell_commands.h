#pragma once

#include <QPoint>

class ClockApp;

// What the clock window asks the program for, each in its own file.
void OpenConfigDialog(ClockApp& app);
void OpenTrayMenu(ClockApp& app, const QPoint& globalPos);
void OpenAboutBox(ClockApp& app);
