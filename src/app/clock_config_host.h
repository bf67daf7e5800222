/*
 * Declares the adapter through which the settings dialog reads and changes a running clock, and
 * which makes the hosts for two of its pages.
 */
#pragma once

#include "config/config_dialog_host.h"

class ClockApp;

// The settings dialog's view of the running clock.
class ClockConfigHost : public ConfigDialogHost {
  public:
    explicit ClockConfigHost(ClockApp& app) : app_(app) {}

    // Not const: the dialog edits the live record in place.
    ClockSettings& Settings() override;
    std::int32_t& TimeZoneIndex() override;
    const TimeZoneTable& ZoneTable() const override;
    void StoreTimeZoneIndex() override;
    std::int32_t AutorunState() override;
    void ReapplySettings() override;
    void UpdateAutorun(bool changedByUser) override;
    void SaveSettings() override;
    std::unique_ptr<ClockManagerHost> MakeClockManagerHost() override;
    std::unique_ptr<AlarmPageHost> MakeAlarmPageHost() override;

  private:
    // Not owned; the clock must outlive this host.
    ClockApp& app_;
};
