#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "timezones/ole_date.h"
#include "timezones/zone_time.h"

// The machine's clock and time zone. A zone changed while the clock runs shows
// within two seconds.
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
    // Milliseconds since 1970-01-01 UTC now: where in its second the machine's
    // clock is, so that frames can follow its second boundaries.
    virtual std::int64_t EpochMilliseconds() = 0;
    // The machine's zone's offset from UTC (seconds east) at an instant counted
    // from 1970-01-01 UTC; none when the zone could not be read.
    virtual std::optional<std::int32_t> OffsetAt(std::int64_t utcSeconds) = 0;
};

// The system's own zone: TZ when it is set, /etc/localtime otherwise.
class SystemLocalTime final : public LocalTimeSource {
  public:
    OleDate LocalNow() override;
    LocalZoneInfo ZoneInfoNow() override;
    std::int64_t EpochMilliseconds() override;
    std::optional<std::int32_t> OffsetAt(std::int64_t utcSeconds) override;

    // The same facts for a given moment (seconds since 1970-01-01 UTC).
    OleDate LocalAt(std::time_t moment) const;
    LocalZoneInfo ZoneInfoAt(std::time_t moment) const;

    // Where the zone comes from: TZ as it is set, and the zone file it names as
    // the file system has it, so that a replaced file or a changed link is
    // another zone.
    struct ZoneIdentity {
        bool TzSet = false;
        std::string Tz;
        int FileState = 0;  // 0 no file named, 1 present, 2 missing, 3 a link to nothing
        std::uint64_t Device = 0;
        std::uint64_t Inode = 0;
        std::int64_t ChangedNs = 0;
        std::int64_t Size = 0;
        friend bool operator==(const ZoneIdentity&, const ZoneIdentity&) = default;
    };

  private:
    // Brings the C library's zone up to date when TZ changed, or the zone file
    // did; the file is looked at no more than every two seconds of `askedAt`.
    void FollowZone(std::time_t askedAt) const;

    // The zone is asked at every frame. Whether its file is a zone file is read
    // again only when the identity changes; the year around is searched for the
    // other kind of time again only then, when the present offset changes, or an
    // hour on.
    struct ZoneAnswer {
        bool Valid = false;
        ZoneIdentity Identity;
        bool Readable = false;
        bool Known = false;
        std::time_t Moment = 0;
        long Offset = 0;
        bool Daylight = false;
        LocalZoneInfo Info{};
    };
    mutable ZoneAnswer last_;
    mutable std::time_t identifiedAt_ = 0;
};

// The machine's bias now, by GetLocalBias's rule.
inline std::int32_t ReadLocalBias(LocalTimeSource& source, std::int32_t& LocalZoneState) {
    return GetLocalBias(source.ZoneInfoNow(), LocalZoneState);
}
