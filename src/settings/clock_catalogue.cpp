/*
 * Turns the single stored text of braced names into a fixed array of clocks and fills in the
 * running window of each. ForEachStoredEntry is the shared scanner: ParseCatalogue lists names
 * through it and CatalogueWithout removes them through it, so both agree on what an entry is.
 * LoadCatalogue reads, parses, then looks up a window for each slot in use.
 */
#include "settings/clock_catalogue.h"

#include "common/clock_identity.h"
#include "common/trim_at_null.h"
#include "settings/registry.h"

void ForEachStoredEntry(const QString& stored,
                        const std::function<void(qsizetype open, qsizetype close)>& entry) {
    qsizetype p = 0;
    while (true) {
        const qsizetype open = stored.indexOf(u'{', p);
        const qsizetype close = stored.indexOf(u'}', p);
        if (open < 0 || close < 0) {
            break;
        }
        // In "}{A}" the first pass finds "{" at 1 and "}" at 0, so it reports nothing; p becomes 1
        // and the next pass reports 1 and 3.
        if (close > open) {
            entry(open, close);
        }
        p = close + 1;
    }
}

QString StoredEntryName(const QString& stored, qsizetype open, qsizetype close) {
    return TrimAtNull(stored.mid(open + 1, close - open - 1));
}

ClockCatalogue ParseCatalogue(const QString& stored) {
    ClockCatalogue catalogue;
    catalogue.Entries[0].Name = QString::fromUtf16(kDefaultClockName);
    std::int32_t next = 1;
    ForEachStoredEntry(stored, [&](qsizetype open, qsizetype close) {
        if (next < kCatalogueSlots) {
            catalogue.Entries[next++].Name = StoredEntryName(stored, open, close);
        }
    });
    catalogue.CatalogueCount = next;
    return catalogue;
}

QString ReadStoredCatalogue(const Registry& registry) {
    return TrimAtNull(registry.ReadWholeRegText(QString::fromUtf16(kCatalogueKeyPath),
                                                QString::fromUtf16(kCatalogueValueName)));
}

void LoadCatalogue(const Registry& registry, ClockCatalogue& catalogue,
                   const FindWindowByCaption& findWindow) {
    catalogue = ParseCatalogue(ReadStoredCatalogue(registry));
    for (std::int32_t k = 0; k < catalogue.CatalogueCount; ++k) {
        CatalogueEntry& entry = catalogue.Entries[k];
        entry.Window = findWindow(ClockCaption(TrimAtNull(entry.Name)));
    }
}
