#pragma once

#include <cstdint>

#include "timezones/time_zone_table.h"

struct ClockSettings;

// What the settings dialog edits and asks for: the running clock's record and
// zone, and the steps that make the clock use them. The application provides it;
// the dialog knows nothing else of the clock.
class ConfigHost {
  public:
    virtual ~ConfigHost() = default;

    virtual ClockSettings& Settings() = 0;
    virtual std::int32_t& TimeZoneIndex() = 0;
    virtual const TimeZoneTable& ZoneTable() const = 0;

    // Writes TimeZoneIndex into the clock's key at once, as the DWORD "TimeZoneIndex".
    virtual void StoreTimeZoneIndex() = 0;
    // 0 when this clock's autostart entry is there and starts this clock, else 1.
    virtual std::int32_t AutorunState() = 0;
    // The record saved, loaded again through its defaults and limits, and the
    // clock redrawn, resized and restacked from it.
    virtual void ReapplySettings() = 0;
    // This clock's autostart entry written or removed after the record's Autorun;
    // `changedByUser` when the user has just chosen it, so that an entry turned off
    // in the desktop's settings is replaced only then.
    virtual void UpdateAutorun(bool changedByUser) = 0;
    virtual void SaveSettings() = 0;
};
