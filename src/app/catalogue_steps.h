#pragma once

#include <QString>
#include <cstdint>

class ClockApp;

// The catalogue of clocks as start-up and the clock manager page use it. Each
// entry's Window tells whether that clock ran at the load (ClockRuns).

// Rebuilds app.ClockCatalogue from the store and looks up every clock's window,
// which brings each running clock to the front.
void LoadCatalogue(ClockApp& app);

// Records, prepares and starts the clock `typedName` (trimmed) with the zone row
// `TimeZoneIndex`, or shows why not (title "Quorv Clock Error") and writes
// nothing. Checked against app.ClockCatalogue as last loaded; the caller loads it
// again once the new clock's window had time to appear. true when it started.
bool AddClock(ClockApp& app, const QString& typedName, std::int32_t TimeZoneIndex);

// Removes the clock from the catalogue with its key and its autorun entry,
// whether it runs or not; its alarm file stays.
void RemoveClock(ClockApp& app, const QString& name);

// Closes the clock's window when it runs in another process, waits (at most a
// few seconds) until that process has saved and ended, then RemoveClock, so that
// its exit save cannot bring the key back. false when it did not end in time (it
// is removed all the same). This process's own clock is not closed here: the
// caller ends it itself.
bool StopAndRemoveClock(ClockApp& app, const QString& name);
