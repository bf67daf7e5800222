#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class Registry;

// Where the catalogue of clocks is stored: the text value "Clocks" of this key,
// the names each in braces, in the order they were added: {Beijing}{London}.
inline constexpr char16_t kCatalogueKeyPath[] = u"HKEY_CURRENT_USER\\Software\\Quorv Clock\\System";
inline constexpr char16_t kCatalogueValueName[] = u"Clocks";

// The built-in clock, always first and never stored.
inline constexpr char16_t kDefaultClockName[] = u"Default";

inline constexpr std::int32_t kCatalogueSlots = 128;

struct CatalogueEntry {
    QString Name;
    // The running clock's window (a WindowHandle), 0 when it does not run.
    std::uint32_t Window = 0;
};

// A snapshot of the clocks, rebuilt by every load: slot 0 is "Default", then the
// stored names in stored order; CatalogueCount slots (1 to 128) are in use.
struct ClockCatalogue {
    std::array<CatalogueEntry, kCatalogueSlots> Entries{};
    std::int32_t CatalogueCount = 1;
};

// Whether the clock of a loaded entry ran when the catalogue was loaded.
inline bool ClockRuns(const CatalogueEntry& entry) {
    return entry.Window > 0;
}

// The catalogue's names from the stored text (already through TrimAtNull): stray
// "}" are passed over, an unclosed "{" ends the list, names are trimmed, names
// past the 128th slot are ignored. Every Window is 0.
ClockCatalogue ParseCatalogue(const QString& stored);

// The braced entries of a stored text, in stored order, as ParseCatalogue takes
// them: the places of each entry's "{" and "}".
void ForEachStoredEntry(const QString& stored,
                        const std::function<void(qsizetype open, qsizetype close)>& entry);
// The name of the entry between `open` and `close`, as it is listed.
QString StoredEntryName(const QString& stored, qsizetype open, qsizetype close);

// The stored text, through TrimAtNull, read whole however long another tool
// stored it; empty when missing or not text.
QString ReadStoredCatalogue(const Registry& registry);

// Rebuilds `catalogue` from the store, and sets each entry's Window with
// `findWindow`, which gets the caption "Quorv Clock {name}" and returns the
// window (0 for none); the program's lookup also brings that clock to the front.
using FindWindowByCaption = std::function<std::uint32_t(const QString& caption)>;
void LoadCatalogue(const Registry& registry, ClockCatalogue& catalogue,
                   const FindWindowByCaption& findWindow);
