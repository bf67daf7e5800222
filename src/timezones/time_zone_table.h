#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// One row of the built-in zone table: the display text, which begins with the
// offset in brackets, the zone's standard offset from UTC in minutes, east
// positive, as the name gives it, and the zone's name in the system's zone
// database (IANA), whose rules "自动" follows.
struct TimeZoneEntry {
    QString Name;
    std::int32_t Minutes = 0;
    QByteArray ZoneId;
};

inline constexpr int kTimeZoneCount = 97;

// Rows in non-decreasing order of Minutes; a list position in the zone drop-downs
// equals the row index.
using TimeZoneTable = std::array<TimeZoneEntry, kTimeZoneCount>;

void InitTimeZoneTable(TimeZoneTable& table);

// The lowest index whose Minutes equals `minutes`, or -1.
std::int32_t FirstRowWithMinutes(const TimeZoneTable& table, std::int32_t minutes);

inline bool IsTimeZoneRow(std::int32_t index) {
    return index >= 0 && index < kTimeZoneCount;
}
