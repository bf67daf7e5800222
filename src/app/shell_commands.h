#pragma once

#include <QPoint>

class ClockApp;

// What the clock window asks the application for, each in a file of its own.
void OpenConfigDialog(ClockApp& app);
void OpenTrayMenu(ClockApp& app, const QPoint& globalPos);
void OpenAboutBox(ClockApp& app);
