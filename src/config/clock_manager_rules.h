#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/clock_catalogue.h"

// What the clock manager page works through: the running clock's name, the
// catalogue and its operations, other clocks' windows and this clock's exit.
// The application provides it. No call throws.
class ClockManagerHost {
  public:
    virtual ~ClockManagerHost() = default;

    virtual const QString& ClockName() const = 0;
    virtual const ClockCatalogue& Catalogue() const = 0;
    // The catalogue from the store, with every running clock's window.
    virtual void LoadCatalogue() = 0;
    // Records and starts the clock, or says why not; true when it was started.
    virtual bool AddClock(const QString& typedName, std::int32_t TimeZoneIndex) = 0;
    // Removes the clock from the catalogue with its key and autorun entry.
    virtual void RemoveClock(const QString& name) = 0;
    // Whether the clock's process has ended: its window gone and its lock free.
    // Asked without waiting.
    virtual bool ClockEnded(const QString& name) = 0;
    // Tells the user that these clocks did not end when asked to, so they were
    // not deleted.
    virtual void ReportNotAnswering(const QStringList& names) = 0;
    // Starts the program with the clock's name; a clock that runs ends the new start.
    virtual void StartClock(const QString& name) = 0;
    // Asks another clock's window to close, without waiting; 0 is no window.
    virtual void CloseClockWindow(std::uint32_t window) = 0;
    virtual void ExitClock(bool save) = 0;
    // Closes this clock's own window.
    virtual void CloseOwnWindow() = 0;
    // Whether a window of the clock is on the display now (not brought to the front).
    virtual bool ClockWindowShown(const QString& name) = 0;
};

// What the page waits for after an operation before it shows the catalogue
// again: windows to appear, windows to go, bounded by a second; for a delete,
// the closed clocks' processes to end, bounded by kStopBoundMs, and then the
// rest of the delete (FinishDelete). When this clock was stopped or deleted,
// the process ends instead.
struct ManagerWait {
    bool ProcessEnds = false;
    QStringList AwaitShown;
    QStringList AwaitGone;
    // Other clocks being deleted: each is removed once its process has ended, so
    // that its exit save cannot bring its key back; one that does not end is
    // left as it is.
    QStringList AwaitEnded;
    // This clock was ticked for deletion too: it goes once the others are done.
    std::optional<QString> OwnDeletion;

    bool DeletePending() const { return !AwaitEnded.isEmpty() || OwnDeletion.has_value(); }
};

// How long a delete waits for the clocks it closed to end: longer than a clock's
// own bound on waiting for the store at exit.
inline constexpr int kStopBoundMs = 10000;

// The clock manager page's rules: the list of clocks with their state, the
// ticks, and add, delete, run, stop and refresh. The page's widgets show Items
// and hand every click and tick here. The ticked positions index the catalogue
// as loaded again at the start of each operation; the highlighted item plays no
// part.
class ClockManagerRules {
  public:
    explicit ClockManagerRules(ClockManagerHost& host) : host_(host) {}

    // One text per catalogue entry, in catalogue order: the name with
    // " -- 正在运行" or " -- 未运行".
    QStringList Items;
    std::vector<bool> Ticked;

    // The catalogue loaded again and Items rebuilt from it, nothing ticked.
    void RefreshClockList();
    void SetTicked(int item, bool ticked);

    ManagerWait Add(const QString& typedName, int zoneItem);
    ManagerWait Delete();
    ManagerWait Run();
    ManagerWait Stop();
    // Whether the windows the wait names have appeared and gone, and the clocks
    // being deleted have ended.
    bool WaitOver(const ManagerWait& wait) const;
    // The rest of a delete, once its wait is over or its bound has passed: the
    // clocks that ended are removed, those that did not are named to the user
    // and left as they are, then this clock ends if it was ticked.
    ManagerWait FinishDelete(const ManagerWait& wait);

    // The entry of the running clock: its name, trimmed, equals ClockName exactly.
    bool IsOwnEntry(const CatalogueEntry& entry) const;
    // An entry the command line would refuse as a clock name (written by another
    // tool): listed, but never run, stopped or closed.
    static bool CanRun(const CatalogueEntry& entry);
    // The name box takes every typed character but the braces that delimit
    // names in the stored catalogue.
    static bool AcceptsNameKey(char32_t code);

  private:
    // The catalogue loaded again and the entries ticked in it, in catalogue order.
    std::vector<CatalogueEntry> TickedEntries();

    ClockManagerHost& host_;
};
