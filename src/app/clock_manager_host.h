/*
 * Declares the adapter that lets the manager page work on the catalogue, on other clocks and on
 * the clock it runs in. The page sees the catalogue read-only and changes it through the add,
 * remove and load calls.
 */
#pragma once

#include "config/clock_manager_rules.h"

class ClockApp;

// The clock manager page's view of the running clock and the catalogue.
class ClockManagerAppHost : public ClockManagerHost {
  public:
    explicit ClockManagerAppHost(ClockApp& app) : app_(app) {}

    const QString& ClockName() const override;
    const ClockCatalogue& Catalogue() const override;
    void LoadCatalogue() override;
    bool AddClock(const QString& typedName, std::int32_t TimeZoneIndex) override;
    void RemoveClock(const QString& name) override;
    bool ClockEnded(const QString& name) override;
    void ReportNotAnswering(const QStringList& names) override;
    void StartClock(const QString& name) override;
    void CloseClockWindow(std::uint32_t window) override;
    void ExitClock(bool save) override;
    void CloseOwnWindow() override;
    bool ClockWindowShown(const QString& name) override;

  private:
    // Shared with the rest of the process and not owned, so the clock must outlive this host.
    ClockApp& app_;
};
