#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class AutorunStore;
class Registry;
struct ClockCatalogue;

struct AddClockResult {
    std::optional<QString> Refusal;  // the message that says why; nothing was written
    QString Name;                    // the name recorded and started (trimmed)
    bool Started = false;
};

// Where a new clock first stands: its "Left" and "Top" (twips) and "MonitorID".
struct NewClockStoredPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t MonitorID = 0;
};

// Adds the clock `typedName` (trimmed) to the stored catalogue, prepares its key
// ("Enable" 1, "TimeZoneIndex", "ClockTheme" 1, "TimeStandard" where one is given,
// and `place` when given) and starts it with `startClock`.
// Refused, with the message of NewClockNameRefusal, against `catalogue` as last
// loaded and the text stored now. The steps after the checks stand alone; the
// catalogue in memory is not changed (the caller loads it again).
AddClockResult AddClock(Registry& registry, const ClockCatalogue& catalogue,
                        const QString& typedName, std::int32_t TimeZoneIndex,
                        const std::function<bool(const QString& name)>& startClock,
                        std::optional<std::int32_t> TimeStandard = std::nullopt,
                        const std::optional<NewClockStoredPlace>& place = std::nullopt);

// Removes every entry listed as `name` from the stored catalogue (rewritten even
// when nothing was removed), deletes the clock's key with its values and its Run
// entry. The clock's alarm file stays. "Default" stays listed, since it is never
// stored. A name the command line refuses loses its catalogue entry only.
void RemoveClock(Registry& registry, AutorunStore& autorun, const QString& name);

// "HKEY_CURRENT_USER\Software\Quorv Clock": the parent of every clock's key.
inline constexpr char16_t kClocksParentPath[] = u"HKEY_CURRENT_USER\\Software\\Quorv Clock";
