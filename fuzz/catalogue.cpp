// The stored catalogue text, which every clock process rewrites and any program
// may have changed: NULs kept (TrimAtNull cuts there, as every read does).

#include "common/trim_at_null.h"
#include "fuzz_input.h"
#include "settings/clock_catalogue.h"
#include "settings/clock_names.h"

namespace {

QStringList Names(const ClockCatalogue& catalogue) {
    QStringList names;
    for (std::int32_t k = 0; k < catalogue.CatalogueCount; ++k) {
        names << catalogue.Entries[static_cast<std::size_t>(k)].Name;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString stored = TrimAtNull(FuzzUtf8(FuzzBytes(data, size)));
    const ClockCatalogue catalogue = ParseCatalogue(stored);

    FUZZ_CHECK(catalogue.CatalogueCount >= 1 && catalogue.CatalogueCount <= kCatalogueSlots);
    FUZZ_CHECK(catalogue.Entries[0].Name == QString::fromUtf16(kDefaultClockName));
    for (std::int32_t k = 0; k < kCatalogueSlots; ++k) {
        const CatalogueEntry& entry = catalogue.Entries[static_cast<std::size_t>(k)];
        FUZZ_CHECK(entry.Window == 0);
        if (k >= catalogue.CatalogueCount) {
            FUZZ_CHECK(entry.Name.isEmpty());
            continue;
        }
        // A name ends at the first "}", so holds none; a "{" of an unclosed name
        // before it stays part of it, as loading has always read it.
        FUZZ_CHECK(!entry.Name.contains(u'}'));
        FUZZ_CHECK(TrimAtNull(entry.Name) == entry.Name);
        FUZZ_CHECK(k == 0 || stored.contains(entry.Name));
    }

    // The catalogue written out afresh reads back the same.
    const QStringList names = Names(catalogue);
    QString fresh;
    for (qsizetype k = 1; k < names.size(); ++k) {
        fresh += u'{' + names[k] + u'}';
    }
    FUZZ_CHECK(Names(ParseCatalogue(fresh)) == names);

    // A clock added the way the manager adds one is listed last under its name,
    // unless an unclosed "{" at the end swallows it.
    const qsizetype lastOpen = stored.lastIndexOf(u'{');
    const bool closed = lastOpen < 0 || stored.indexOf(u'}', lastOpen) >= 0;
    const QString name = QStringLiteral("Added");
    if (closed && !NewClockNameRefusal(catalogue, stored, name)) {
        const std::optional<QString> added = CatalogueWith(stored, name);
        FUZZ_CHECK(added);
        const QStringList after = Names(ParseCatalogue(*added));
        FUZZ_CHECK(after == names + QStringList{name});
    }
    return 0;
}
