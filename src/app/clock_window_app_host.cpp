#include "app/clock_window_app_host.h"

#include "app/clock_app.h"
#include "app/zone_time_steps.h"

const ClockSettings& ClockWindowAppHost::Settings() const {
    return app_.ClockSettings;
}

OleDate ClockWindowAppHost::ZoneTimeNow() {
    return ReadZoneTime(app_);
}

const FaceGeometry& ClockWindowAppHost::Geometry() const {
    return app_.FaceGeometry;
}

const DrawingTools& ClockWindowAppHost::Tools() const {
    return app_.DrawingTools;
}

const ButtonSprite& ClockWindowAppHost::Sprite() const {
    return app_.ButtonSprite;
}

const FacePictures& ClockWindowAppHost::Pictures() const {
    return app_.FacePictures;
}

const MonitorTable& ClockWindowAppHost::Monitors() const {
    return app_.MonitorTable;
}

void ClockWindowAppHost::TakeMonitors(std::span<const MonitorInfo> monitors) {
    FillMonitorTable(app_.MonitorTable, monitors);
}

void ClockWindowAppHost::SetPlace(std::int32_t left, std::int32_t top) {
    app_.ClockSettings.Left = left;
    app_.ClockSettings.Top = top;
}

void ClockWindowAppHost::SetMonitorID(std::int32_t monitorId) {
    app_.ClockSettings.MonitorID = monitorId;
}

void ClockWindowAppHost::SetAlwaysOnTop(std::int32_t alwaysOnTop) {
    app_.ClockSettings.AlwaysOnTop = alwaysOnTop;
}

void ClockWindowAppHost::SetDisplayScale(std::int32_t displayScale) {
    app_.ClockSettings.DisplayScale = displayScale;
}
