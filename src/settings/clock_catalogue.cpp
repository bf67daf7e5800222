/*
 * Turns the stored brace list into the in-memory snapshot of clocks. LoadCatalogue gets the text
 * from ReadStoredCatalogue, lets ParseCatalogue build a fresh snapshot that replaces the caller's,
 * and then calls findWindow once for each used slot, including slot 0, which is never stored.
 */
#include "settings/clock_catalogue.h"

#include "common/clock_identity.h"
#include "common/trim_at_null.h"
#include "settings/registry.h"

ClockCatalogue ParseCatalogue(const QString& stored) {
    ClockCatalogue catalogue;
    catalogue.Entries[0].Name = QString::fromUtf16(kDefaultClockName);
    std::int32_t next = 1;
    qsizetype p = 0;
    while (true) {
        const qsizetype open = stored.indexOf(u'{', p);
        const qsizetype close = stored.indexOf(u'}', p);
        if (open < 0 || close < 0) {
            break;
        }
        // For "}{A}" the first pass finds close 0 before open 1, takes no name and moves p to 1;
        // the second pass takes "A".
        if (close > open) {
            if (next < kCatalogueSlots) {
                catalogue.Entries[next++].Name = TrimAtNull(stored.mid(open + 1, close - open - 1));
            }
        }
        p = close + 1;
    }
    catalogue.CatalogueCount = next;
    return catalogue;
}

QString ReadStoredCatalogue(const Registry& registry) {
    return TrimAtNull(registry
                          .ReadRegValue(QString::fromUtf16(kCatalogueKeyPath),
                                        QString::fromUtf16(kCatalogueValueName))
                          .AsText());
}

void LoadCatalogue(const Registry& registry, ClockCatalogue& catalogue,
                   const FindWindowByCaption& findWindow) {
    catalogue = ParseCatalogue(ReadStoredCatalogue(registry));
    for (std::int32_t k = 0; k < catalogue.CatalogueCount; ++k) {
        CatalogueEntry& entry = catalogue.Entries[k];
        entry.Window = findWindow(ClockCaption(TrimAtNull(entry.Name)));
    }
}
