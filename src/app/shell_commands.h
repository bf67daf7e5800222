#pragma once

#include <QPoint>

class ClockApp;

// What the clock window asks of the rest of the program, each in a file of its own.

// The settings dialog, modeless.
void OpenConfigDialog(ClockApp& app);
// The clock's pop-up menu at a point of the screen.
void OpenTrayMenu(ClockApp& app, const QPoint& globalPos);
// The about box, modeless.
void OpenAboutBox(ClockApp& app);
