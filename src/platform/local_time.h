#pragma once

#include <cstdint>
#include <ctime>

#include "timezones/ole_date.h"
#include "timezones/zone_time.h"

// The machine's clock and time zone. Every call reads the zone afresh, so a zone
// changed while the clock runs shows at the next call.
class LocalTimeSource {
  public:
    virtual ~LocalTimeSource() = default;

    // The machine's local date-time now, to the second, daylight saving included.
    virtual OleDate LocalNow() = 0;
    // The machine's zone now: its standard bias in minutes (UTC minus local
    // standard time, also while daylight time is in effect) and the state:
    // 0 the zone keeps no daylight time, 1 standard time in effect, 2 daylight
    // time in effect, -1 the zone could not be read (the bias is then 0).
    virtual LocalZoneInfo ZoneInfoNow() = 0;
};

// The system's own zone: TZ when it is set, /etc/localtime otherwise.
class SystemLocalTime final : public LocalTimeSource {
  public:
    OleDate LocalNow() override;
    LocalZoneInfo ZoneInfoNow() override;

    // The same facts for a given moment (seconds since 1970-01-01 UTC).
    OleDate LocalAt(std::time_t moment) const;
    LocalZoneInfo ZoneInfoAt(std::time_t moment) const;
};

// GetLocalBias as the program calls it: asks the machine now.
inline std::int32_t GetLocalBias(LocalTimeSource& source, std::int32_t& LocalZoneState) {
    return GetLocalBias(source.ZoneInfoNow(), LocalZoneState);
}
