#pragma once

#include <memory>

#include "config/config_host.h"

class AlarmPageHost;
class ClockManagerHost;

// The settings dialog's host, with the hosts of the two pages that work on more
// than the record: the dialog makes the clock manager page and the alarm page at
// its first fill, each with the host it asks for then, and fills them again at
// every fill.
class ConfigDialogHost : public ConfigHost {
  public:
    virtual std::unique_ptr<ClockManagerHost> MakeClockManagerHost() = 0;
    virtual std::unique_ptr<AlarmPageHost> MakeAlarmPageHost() = 0;
};
