/*
 * Carries out the clock manager page's operations on the ticked catalogue positions, through the
 * host. Delete, Run and Stop read a freshly loaded catalogue through TickedEntries and return a
 * ManagerWait naming the clocks whose windows or processes must still change, which WaitOver can
 * test. A delete has two halves: Delete asks windows to close, and FinishDelete removes the clocks
 * that ended, called at once when nothing is left to wait for. This clock's own exit comes after
 * the work on the others.
 */
#include "config/clock_manager_rules.h"

#include <optional>

#include "common/trim_at_null.h"
#include "config/clock_manager_texts.h"
#include "settings/clock_names.h"

namespace T = ClockManagerTexts;

void ClockManagerRules::RefreshClockList() {
    host_.LoadCatalogue();
    const ClockCatalogue& catalogue = host_.Catalogue();
    Items.clear();
    for (std::int32_t i = 0; i < catalogue.CatalogueCount; ++i) {
        const CatalogueEntry& entry = catalogue.Entries[static_cast<std::size_t>(i)];
        Items << entry.Name +
                     ConfigTexts::ToQString(ClockRuns(entry) ? T::kRunning : T::kNotRunning);
    }
    // Ticks go by position, so a rebuilt list starts with none; an old tick could otherwise land
    // on a different clock.
    Ticked.assign(static_cast<std::size_t>(Items.size()), false);
}

void ClockManagerRules::SetTicked(int item, bool ticked) {
    if (item >= 0 && static_cast<std::size_t>(item) < Ticked.size()) {
        Ticked[static_cast<std::size_t>(item)] = ticked;
    }
}

bool ClockManagerRules::IsOwnEntry(const CatalogueEntry& entry) const {
    return TrimAtNull(entry.Name) == host_.ClockName();
}

bool ClockManagerRules::CanRun(const CatalogueEntry& entry) {
    return !CommandLineNameRefusal(TrimAtNull(entry.Name), true);
}

bool ClockManagerRules::AcceptsNameKey(char32_t code) {
    return code != U'{' && code != U'}';
}

std::vector<CatalogueEntry> ClockManagerRules::TickedEntries() {
    host_.LoadCatalogue();
    const ClockCatalogue& catalogue = host_.Catalogue();
    std::vector<CatalogueEntry> ticked;
    for (std::int32_t i = 0; i < catalogue.CatalogueCount; ++i) {
        // The catalogue may have grown since the ticks were sized: with three ticks and four
        // entries, position 3 counts as unticked.
        if (static_cast<std::size_t>(i) < Ticked.size() && Ticked[static_cast<std::size_t>(i)]) {
            // A copy, so the caller can remove clocks through the host while it walks the result.
            ticked.push_back(catalogue.Entries[static_cast<std::size_t>(i)]);
        }
    }
    return ticked;
}

ManagerWait ClockManagerRules::Add(const QString& typedName, int zoneItem) {
    // Checked against the catalogue as the last refresh loaded it.
    ManagerWait wait;
    // A refused add returns an empty wait, which WaitOver reports as over at once.
    if (host_.AddClock(typedName, zoneItem)) {
        wait.AwaitShown << TrimAtNull(typedName);
    }
    return wait;
}

ManagerWait ClockManagerRules::Delete() {
    ManagerWait wait;
    for (const CatalogueEntry& entry : TickedEntries()) {
        const QString name = TrimAtNull(entry.Name);
        if (IsOwnEntry(entry)) {
            wait.OwnDeletion = name;
            continue;
        }
        if (!CanRun(entry)) {
            // Nothing runs under it: only its catalogue entry goes.
            host_.RemoveClock(entry.Name);
            continue;
        }
        // Its window is asked to close; the removal waits for its process.
        if (ClockRuns(entry)) {
            host_.CloseClockWindow(entry.Window);
        }
        // Also for a clock without a window, since its process may still hold its lock. WaitOver
        // looks at the whole list, so one running clock delays the removal of the stopped ones
        // too.
        wait.AwaitEnded << name;
    }
    // Clocks that did not run are removed at once.
    return WaitOver(wait) ? FinishDelete(wait) : wait;
}

ManagerWait ClockManagerRules::FinishDelete(const ManagerWait& wait) {
    QStringList notAnswering;
    for (const QString& name : wait.AwaitEnded) {
        // Asked again, because the time bound can pass with some clocks still alive.
        if (host_.ClockEnded(name)) {
            host_.RemoveClock(name);
        } else {
            notAnswering << name;
        }
    }
    if (!notAnswering.isEmpty()) {
        host_.ReportNotAnswering(notAnswering);
    }
    ManagerWait after;
    if (wait.OwnDeletion) {
        // Not saved: the record's key goes with the clock.
        host_.ExitClock(false);
        host_.RemoveClock(*wait.OwnDeletion);
        host_.CloseOwnWindow();
        after.ProcessEnds = true;
    }
    return after;
}

ManagerWait ClockManagerRules::Run() {
    ManagerWait wait;
    for (const CatalogueEntry& entry : TickedEntries()) {
        if (!CanRun(entry)) {
            continue;
        }
        const QString name = TrimAtNull(entry.Name);
        host_.StartClock(name);
        wait.AwaitShown << name;
    }
    return wait;
}

ManagerWait ClockManagerRules::Stop() {
    ManagerWait wait;
    bool own = false;
    for (const CatalogueEntry& entry : TickedEntries()) {
        if (IsOwnEntry(entry)) {
            // Only noted here, so that the other ticked clocks are asked to close before this one
            // exits.
            own = true;
            continue;
        }
        if (ClockRuns(entry) && CanRun(entry)) {
            host_.CloseClockWindow(entry.Window);
            wait.AwaitGone << TrimAtNull(entry.Name);
        }
    }
    if (own) {
        // Saved, unlike in a delete, since the clock's record stays.
        host_.ExitClock(true);
        host_.CloseOwnWindow();
        wait.ProcessEnds = true;
    }
    return wait;
}

// Nothing awaited means over. ProcessEnds and OwnDeletion are not looked at, so a delete of only
// this clock goes straight to FinishDelete.
bool ClockManagerRules::WaitOver(const ManagerWait& wait) const {
    for (const QString& name : wait.AwaitShown) {
        if (!host_.ClockWindowShown(name)) {
            return false;
        }
    }
    for (const QString& name : wait.AwaitGone) {
        if (host_.ClockWindowShown(name)) {
            return false;
        }
    }
    for (const QString& name : wait.AwaitEnded) {
        if (!host_.ClockEnded(name)) {
            return false;
        }
    }
    return true;
}
