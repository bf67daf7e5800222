#pragma once

#include "config/config_host.h"

class QWidget;

// The settings dialog's host, with the two pages that other parts of the program
// put into the dialog: each fill of the dialog hands them their empty container.
class ConfigDialogHost : public ConfigHost {
  public:
    virtual void FillClockManagerPage(QWidget& page) = 0;
    virtual void FillAlarmPage(QWidget& page) = 0;
};
