/*
 * Supplies the clock window with the live state it draws from and takes back what the user changes
 * on the window itself. The getters return references into ClockApp, so a frame sees new settings
 * or tools without being told. The setters change the record in memory only.
 */
#include "app/clock_window_app_host.h"

#include "app/clock_app.h"
#include "app/zone_time_steps.h"

const ClockSettings& ClockWindowAppHost::Settings() const {
    return app_.Settings;
}

OleDate ClockWindowAppHost::ZoneTimeNow() {
    return ReadZoneTime(app_);
}

const FaceGeometry& ClockWindowAppHost::Geometry() const {
    return app_.Geometry;
}

const DrawingTools& ClockWindowAppHost::Tools() const {
    return app_.Tools;
}

const ButtonSprite& ClockWindowAppHost::Sprite() const {
    return app_.Buttons;
}

const FacePictures& ClockWindowAppHost::Pictures() const {
    return app_.Pictures;
}

const MonitorTable& ClockWindowAppHost::Monitors() const {
    return app_.Monitors;
}

void ClockWindowAppHost::TakeMonitors(std::span<const MonitorInfo> monitors) {
    // Refills the one table that placing a new clock also reads.
    FillMonitorTable(app_.Monitors, monitors);
}

// Both values are in twips, and saving them is left to the handler of WindowSettingsChanged.
void ClockWindowAppHost::SetPlace(std::int32_t left, std::int32_t top) {
    app_.Settings.Left = left;
    app_.Settings.Top = top;
}

void ClockWindowAppHost::SetMonitorID(std::int32_t monitorId) {
    app_.Settings.MonitorID = monitorId;
}

void ClockWindowAppHost::SetAlwaysOnTop(std::int32_t alwaysOnTop) {
    app_.Settings.AlwaysOnTop = alwaysOnTop;
}

void ClockWindowAppHost::SetDisplayScale(std::int32_t displayScale) {
    app_.Settings.DisplayScale = displayScale;
}
