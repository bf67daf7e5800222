/*
 * Answers offset questions from a per-object cache of QTimeZone objects, filled on demand, with
 * daylight time included in the offset.
 */
#include "timezones/zone_rules.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcZones, "quorv.time", QtCriticalMsg)

}  // namespace

std::optional<std::int32_t> ZoneRules::OffsetAt(const QByteArray& zoneId, std::int64_t utcSeconds) {
    auto zone = zones_.find(zoneId);
    if (zone == zones_.end()) {
        // An invalid zone is stored too, so later questions find it and skip both the load and the
        // warning.
        zone = zones_.insert(zoneId, QTimeZone(zoneId));
        if (!zone->isValid()) {
            qCWarning(lcZones).noquote()
                << QStringLiteral(
                       "the system has no zone data for %1; its row's fixed offset "
                       "stands in for it")
                       .arg(QString::fromLatin1(zoneId));
        }
    }
    if (!zone->isValid()) {
        return std::nullopt;
    }
    return zone->offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC));
}
