#pragma once

#include <cstdint>
#include <span>

#include "timezones/ole_date.h"

struct ButtonSprite;
struct ClockSettings;
struct DrawingTools;
struct FaceGeometry;
struct FacePictures;
struct MonitorInfo;
struct MonitorTable;

// The clock window's view of the running clock: what it draws from, read at
// every frame, and the part of the clock's record the window changes by itself
// (place, monitor, stacking, scale), each change said in one call. The
// application provides it; the window keeps nothing of the application's own.
class ClockWindowHost {
  public:
    virtual ~ClockWindowHost() = default;

    virtual const ClockSettings& Settings() const = 0;
    // CurrentZoneTime now, the machine's zone read again.
    virtual OleDate ZoneTimeNow() = 0;
    virtual const FaceGeometry& Geometry() const = 0;
    virtual const DrawingTools& Tools() const = 0;
    virtual const ButtonSprite& Sprite() const = 0;
    virtual const FacePictures& Pictures() const = 0;
    virtual const MonitorTable& Monitors() const = 0;

    // The monitor table from the monitors the desktop lists now.
    virtual void TakeMonitors(std::span<const MonitorInfo> monitors) = 0;
    // Left and Top, in twips.
    virtual void SetPlace(std::int32_t left, std::int32_t top) = 0;
    virtual void SetMonitorID(std::int32_t monitorId) = 0;
    virtual void SetAlwaysOnTop(std::int32_t alwaysOnTop) = 0;
    virtual void SetDisplayScale(std::int32_t displayScale) = 0;
};
