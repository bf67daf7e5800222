#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class ClockApp;

// The catalogue of clocks as start-up and the clock manager page use it. Each
// entry's Window tells whether that clock ran at the load (ClockRuns).

// Rebuilds app.Catalogue from the store and looks up every clock's window,
// which brings each running clock to the front.
void LoadCatalogue(ClockApp& app);

// Records, prepares and starts the clock `typedName` (trimmed) with the zone row
// `TimeZoneIndex`, or shows why not (title "Quorv Clock Error") and writes
// nothing. Checked against app.Catalogue as last loaded; the caller loads it
// again once the new clock's window had time to appear. true when it started.
bool AddClock(ClockApp& app, const QString& typedName, std::int32_t TimeZoneIndex);

// Removes the clock from the catalogue with its key and its autorun entry,
// whether it runs or not; its alarm file stays.
void RemoveClock(ClockApp& app, const QString& name);

// Whether the clock no longer runs: no window of it on the display, and no
// process holding its lock (which a clock keeps until after its exit save).
// Asked without waiting.
bool ClockEnded(ClockApp& app, const QString& name);

// Tells the user which clocks did not end when asked to, and so were not deleted
// (title "Quorv Clock Error", over the settings dialog when it is open).
void ReportNotAnswering(ClockApp& app, const QStringList& names);
