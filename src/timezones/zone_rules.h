#pragma once

#include <QByteArray>
#include <QHash>
#include <QTimeZone>
#include <cstdint>
#include <optional>

// The rules of zones of the system's zone database (tzdata, through QTimeZone),
// asked for their offset at UTC instants. A zone's data is read once, at its
// first question, and kept for the life of the process.
class ZoneRules {
  public:
    // Seconds east of UTC in the zone `zoneId` at `utcSeconds` (counted from
    // 1970-01-01 UTC). None when the system has no data for that zone; that is
    // said once per zone in the log (quorv.time).
    std::optional<std::int32_t> OffsetAt(const QByteArray& zoneId, std::int64_t utcSeconds);

  private:
    QHash<QByteArray, QTimeZone> zones_;
};
