/*
 * Declares the adapter between the clock window and the clock's state. The window can read the
 * whole record but change only its place, monitor, stacking and scale, each through its own
 * setter.
 */
#pragma once

#include "window/clock_window_host.h"

class ClockApp;

// The clock window's view of the running clock: its record, zone time, drawing
// resources and monitor table.
class ClockWindowAppHost : public ClockWindowHost {
  public:
    explicit ClockWindowAppHost(ClockApp& app) : app_(app) {}

    const ClockSettings& Settings() const override;
    // Not const, unlike the getters around it, since reading the time works on the whole clock
    // state.
    OleDate ZoneTimeNow() override;
    const FaceGeometry& Geometry() const override;
    const DrawingTools& Tools() const override;
    const ButtonSprite& Sprite() const override;
    const FacePictures& Pictures() const override;
    const MonitorTable& Monitors() const override;
    void TakeMonitors(std::span<const MonitorInfo> monitors) override;
    void SetPlace(std::int32_t left, std::int32_t top) override;
    void SetMonitorID(std::int32_t monitorId) override;
    void SetAlwaysOnTop(std::int32_t alwaysOnTop) override;
    void SetDisplayScale(std::int32_t displayScale) override;

  private:
    ClockApp& app_;
};
