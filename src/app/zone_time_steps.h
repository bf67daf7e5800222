#pragma once

#include <cstdint>

#include "timezones/ole_date.h"

class ClockApp;

// CurrentZoneTime now, as each frame computes it: the machine's zone read again
// (LocalBiasMinutes, LocalZoneState), then the rule of the clock's TimeStandard.
OleDate ReadZoneTime(ClockApp& app);

// The first row whose zone keeps the machine's own rules (the same offsets in
// mid-January and mid-July of this year), or -1; also -1 when the machine's zone
// cannot be read.
std::int32_t RowWithMachineRules(ClockApp& app);
