#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "window/local_time.h"

namespace {

Q_LOGGING_CATEGORY(lcTime, "quorv.time", QtCriticalMsg)

constexpr const char* kSystemZoneFile = "/etc/localtime";
constexpr const char* kDefaultZoneFolder = "/usr/share/zoneinfo";
constexpr std::time_t kWeek = 7 * 86400;
// How long a worked-out standard bias is used while the zone and its present
// offset stay the same.
constexpr std::time_t kAnswerKept = 3600;
// How often the zone file is looked at for a change: a stat, where the C library
// would make one at every question. A new zone shows within these seconds.
constexpr std::time_t kZoneFileChecked = 2;
// Far enough to see both halves of any zone's yearly rules.
constexpr int kWeeksSearched = 53;
// 1970-01-01 as a count of seconds from the OLE date epoch, 1899-12-30.
constexpr std::int64_t kUnixEpochSeconds = 25569LL * 86400;

// The system clock's present second. Not time(): it reads the kernel's coarse
// clock, which turns up to a scheduler tick (4 ms and more) after the second has,
// so a frame woken just past the second showed the second before and the face
// skipped one.
std::time_t Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

bool IsZoneFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char magic[4] = {};
    const ssize_t got = ::read(fd, magic, sizeof magic);
    ::close(fd);
    return got == 4 && std::memcmp(magic, "TZif", 4) == 0;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A rule such as "CET-1CEST,M3.5.0,M10.5.0/3" or "<-0430>4:30": a name of at least
// three letters (or three characters in angle brackets) and an offset after it,
// which is what the C library needs before it takes the text as a rule.
bool IsZoneRule(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiLetter(text[i])) {
        ++i;
    }
    if (i < 3) {
        if (text.empty() || text[0] != '<') {
            return false;
        }
        i = 1;
        while (i < text.size() && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]) ||
                                   text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (i >= text.size() || text[i] != '>' || i - 1 < 3) {
            return false;
        }
        ++i;
    }
    return i < text.size() && (text[i] == '+' || text[i] == '-' || IsAsciiDigit(text[i]));
}

// The zone file the C library reads for TZ: TZ (a leading colon dropped),
// absolute or below TZDIR, or /etc/localtime without TZ; empty for an empty TZ.
std::string ZoneFilePath(const char* tz) {
    if (tz == nullptr) {
        return kSystemZoneFile;
    }
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    if (name.empty() || name[0] == '/') {
        return name;
    }
    const char* folder = std::getenv("TZDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : kDefaultZoneFolder) + '/' +
           name;
}

SystemLocalTime::ZoneIdentity IdentifyZone() {
    SystemLocalTime::ZoneIdentity id;
    const char* tz = std::getenv("TZ");
    id.TzSet = tz != nullptr;
    id.Tz = tz != nullptr ? tz : "";
    const std::string path = ZoneFilePath(tz);
    if (path.empty()) {
        return id;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.FileState = 1;
        id.Device = st.st_dev;
        id.Inode = st.st_ino;
        id.ChangedNs = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
        id.Size = st.st_size;
    } else {
        id.FileState = ::lstat(path.c_str(), &st) == 0 ? 3 : 2;
    }
    return id;
}

// The C library takes an unreadable zone as UTC without a word; we want to tell
// that apart from a zone that really is UTC. Mirrors where the library looks:
// the zone file, then TZ as a rule; without TZ a missing /etc/localtime means
// UTC by convention, but a link into the zone folder that leads nowhere is a
// broken setting.
bool ZoneReadable(const SystemLocalTime::ZoneIdentity& id) {
    if (!id.TzSet) {
        return id.FileState == 2 || (id.FileState == 1 && IsZoneFile(kSystemZoneFile));
    }
    const std::string name = !id.Tz.empty() && id.Tz[0] == ':' ? id.Tz.substr(1) : id.Tz;
    if (name.empty()) {
        return true;
    }
    if (id.FileState == 1 && IsZoneFile(ZoneFilePath(id.Tz.c_str()))) {
        return true;
    }
    if (IsZoneRule(name)) {
        return true;
    }
    qCWarning(lcTime) << "time zone" << id.Tz.c_str() << "cannot be read; the C library uses UTC";
    return false;
}

struct Reading {
    long offset;  // seconds east of UTC
    bool daylight;
};

std::optional<Reading> ReadZone(std::time_t moment) {
    std::tm tm{};
    if (localtime_r(&moment, &tm) == nullptr) {
        return std::nullopt;
    }
    return Reading{tm.tm_gmtoff, tm.tm_isdst > 0};
}

// The offset of the other kind of time (daylight when `now` is standard and the
// other way round) nearest to `moment` on either side within a year. Of the two
// sides, the one whose offset is closer to the present one counts, so a zone that
// jumped across the date line between its seasons still pairs the right halves.
std::optional<long> OtherKindOffset(std::time_t moment, const Reading& now) {
    std::optional<long> before;
    std::optional<long> after;
    for (int k = 1; k <= kWeeksSearched && (!before || !after); ++k) {
        if (!before) {
            const auto r = ReadZone(moment - k * kWeek);
            if (r && r->daylight != now.daylight) {
                before = r->offset;
            }
        }
        if (!after) {
            const auto r = ReadZone(moment + k * kWeek);
            if (r && r->daylight != now.daylight) {
                after = r->offset;
            }
        }
    }
    if (before && after) {
        return std::labs(*before - now.offset) <= std::labs(*after - now.offset) ? before : after;
    }
    return before ? before : after;
}

}  // namespace

OleDate SystemLocalTime::LocalNow() {
    return LocalAt(Now());
}

LocalZoneInfo SystemLocalTime::ZoneInfoNow() {
    return ZoneInfoAt(Now());
}

std::int64_t SystemLocalTime::EpochMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::int32_t> SystemLocalTime::OffsetAt(std::int64_t utcSeconds) {
    FollowZone(Now());
    if (!last_.Readable) {
        return std::nullopt;
    }
    const std::optional<Reading> reading = ReadZone(static_cast<std::time_t>(utcSeconds));
    if (!reading) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(reading->offset);
}

void SystemLocalTime::FollowZone(std::time_t askedAt) const {
    const char* tz = std::getenv("TZ");
    const bool sameTz = last_.Valid && last_.Identity.TzSet == (tz != nullptr) &&
                        (tz == nullptr || last_.Identity.Tz == tz);
    if (sameTz && askedAt >= identifiedAt_ && askedAt - identifiedAt_ < kZoneFileChecked) {
        return;
    }
    identifiedAt_ = askedAt;
    const ZoneIdentity identity = IdentifyZone();
    if (last_.Valid && identity == last_.Identity) {
        return;
    }
    // Without tzset the library keeps the zone it read first and a changed
    // /etc/localtime goes unnoticed; it stats the file at every call, so it is
    // called only when the zone changed.
    tzset();
    last_ = ZoneAnswer{};
    last_.Valid = true;
    last_.Identity = identity;
    last_.Readable = ZoneReadable(identity);
}

OleDate SystemLocalTime::LocalAt(std::time_t moment) const {
    FollowZone(moment);
    std::tm tm{};
    if (localtime_r(&moment, &tm) == nullptr) {
        return OleDate::FromSeconds(kUnixEpochSeconds + moment);
    }
    return OleDate::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                              tm.tm_sec);
}

LocalZoneInfo SystemLocalTime::ZoneInfoAt(std::time_t moment) const {
    FollowZone(moment);
    if (!last_.Readable) {
        return {0, kZoneUnknown};
    }
    const std::optional<Reading> now = ReadZone(moment);
    if (!now) {
        return {0, kZoneUnknown};
    }
    if (last_.Known && now->offset == last_.Offset && now->daylight == last_.Daylight &&
        moment >= last_.Moment && moment - last_.Moment < kAnswerKept) {
        return last_.Info;
    }
    // The zone data marks summer time as daylight time, except where a country
    // calls its summer time standard and its winter time a negative daylight time
    // (Ireland, Morocco). Both are turned into what the program expects: standard
    // is the lower offset, daylight the hour above it.
    long standard = now->offset;
    std::int32_t state = kZoneNoDaylightRules;
    if (const std::optional<long> other = OtherKindOffset(moment, *now)) {
        if (*other < now->offset) {
            standard = *other;
            state = kZoneDaylightInEffect;
        } else {
            state = kZoneStandardInEffect;
        }
    }
    last_.Known = true;
    last_.Moment = moment;
    last_.Offset = now->offset;
    last_.Daylight = now->daylight;
    last_.Info = {static_cast<std::int32_t>(-standard / 60), state};
    return last_.Info;
}
