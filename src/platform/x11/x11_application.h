#pragma once

#include <QString>
#include <memory>

class QApplication;

// Makes the clock's application object on X11: checks that the display can be
// opened (Qt ends the process without one, before any of our code could say
// why), has Qt use X11 unless the user chose a platform, and Qt's own event loop;
// Qt's own dialogs speak Chinese, as the rest of the interface does.
// Qt gets the program's path and its own options only, never the user's
// arguments. nullptr, with the reason in `failure`, when there is no display.
std::unique_ptr<QApplication> CreateX11Application(char* programPath, QString& failure);
