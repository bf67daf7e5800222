#include "settings/catalogue_changes.h"

#include "common/trim_at_null.h"
#include "settings/autorun.h"
#include "settings/autorun_store.h"
#include "settings/clock_catalogue.h"
#include "settings/clock_names.h"
#include "settings/clock_settings.h"
#include "settings/registry.h"

namespace {

QString CataloguePath() {
    return QString::fromUtf16(kCatalogueKeyPath);
}
QString CatalogueValue() {
    return QString::fromUtf16(kCatalogueValueName);
}

}  // namespace

AddClockResult AddClock(Registry& registry, const ClockCatalogue& catalogue,
                        const QString& typedName, std::int32_t TimeZoneIndex,
                        const std::function<bool(const QString& name)>& startClock,
                        std::optional<std::int32_t> TimeStandard,
                        const std::optional<NewClockStoredPlace>& place) {
    AddClockResult result;
    result.Name = TrimAtNull(typedName);
    result.Refusal = NewClockNameRefusal(catalogue, ReadStoredCatalogue(registry), result.Name);
    if (result.Refusal) {
        return result;
    }
    // Read and written in one go: another clock adding at the same moment keeps
    // its name. Too long by then: the stored names stay as they are.
    bool tooLong = false;
    registry.UpdateWholeRegText(CataloguePath(), CatalogueValue(), [&](const QString& current) {
        std::optional<QString> next = CatalogueWith(TrimAtNull(current), result.Name);
        tooLong = !next;
        return next;
    });
    if (tooLong) {
        result.Refusal = QString::fromUtf16(kCatalogueTooLongMessage);
        return result;
    }
    QList<Registry::ValueWrite> values{
        {QStringLiteral("Enable"), QStringLiteral("1"), REG_DWORD},
        {QStringLiteral("TimeZoneIndex"), QString::number(TimeZoneIndex), REG_DWORD},
        {QStringLiteral("ClockTheme"), QStringLiteral("1"), REG_DWORD}};
    if (TimeStandard) {
        values.append({QStringLiteral("TimeStandard"), QString::number(*TimeStandard), REG_DWORD});
    }
    if (place) {
        values.append({QStringLiteral("Left"), QString::number(place->Left), REG_DWORD});
        values.append({QStringLiteral("Top"), QString::number(place->Top), REG_DWORD});
        values.append({QStringLiteral("MonitorID"), QString::number(place->MonitorID), REG_DWORD});
    }
    registry.WriteRegValues(ClockRegistryPath(result.Name), values);
    result.Started = startClock && startClock(result.Name);
    return result;
}

void RemoveClock(Registry& registry, AutorunStore& autorun, const QString& name) {
    const QString clock = TrimAtNull(name);
    // Read whole, so that names stored past the read buffer stay.
    registry.UpdateWholeRegText(CataloguePath(), CatalogueValue(), [&](const QString& current) {
        return std::optional<QString>(CatalogueWithout(TrimAtNull(current), clock));
    });
    // An entry no clock can run under (written by another tool: "System", which is
    // the catalogue's own key, "Beijing\", which names another clock's key) has no
    // key or autorun entry of its own; none is built from it.
    if (CommandLineNameRefusal(clock, true)) {
        return;
    }
    registry.DeleteRegKey(QString::fromUtf16(kClocksParentPath), clock);
    autorun.DeleteEntry(AutorunValueName(clock));
}
