#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "alarms/alarm_record.h"
#include "alarms/alarm_scheduler.h"
#include "app/platform_services.h"
#include "face/button_sprite.h"
#include "face/draw_clock.h"
#include "face/drawing_tools.h"
#include "face/face_geometry.h"
#include "platform/instance_lock.h"
#include "platform/termination_signals.h"
#include "settings/clock_catalogue.h"
#include "settings/clock_settings.h"
#include "settings/registry.h"
#include "timezones/time_zone_table.h"
#include "timezones/zone_rules.h"
#include "window/monitor_table.h"

class ClockWindow;
class MenuOwner;
class AboutBox;
class ConfigDialog;
class AlarmNotice;

// The state of one clock process, with the names the program gives it, and the
// services it works through. Made once by Main; every procedure gets it by
// reference.
class ClockApp {
  public:
    explicit ClockApp(PlatformServices services);
    ~ClockApp();
    ClockApp(const ClockApp&) = delete;
    ClockApp& operator=(const ClockApp&) = delete;

    PlatformServices Services;
    Registry Reg;

    // The clock this process runs; set once during start-up.
    QString ClockName;

    // What starts this program again (other clocks, autostart): the AppImage it
    // runs from, else its own real path.
    QString ProgramFile;
    ClockCatalogue Catalogue;

    QString AppFolder;       // the program's folder, ending in "/"
    QString DataFolder;      // where alarm files and alarm.wav live, ending in "/"
    QString AlarmSoundPath;  // the built-in sound, written there at start-up
    QString AlarmFilePath;   // this clock's alarms

    ClockSettings Settings;
    // Set when the last load could not read the store (held by another program,
    // damaged): the record is then defaults, and saving it would overwrite the
    // clock's real settings, so it is not saved until a load succeeds.
    bool SettingsUnread = false;
    // Only a loaded record is ever saved: one asked to end while it starts (a
    // signal) must not write defaults over the clock's settings.
    bool ClockSettingsLoaded = false;
    std::int32_t TimeZoneIndex = 0;
    TimeZoneTable ZoneTable{};
    // The rules of the rows' zones, read as they are first asked for.
    ZoneRules Rules;
    std::int32_t LocalBiasMinutes = 0;
    std::int32_t LocalZoneState = 0;

    // Window places are in twips: 15 to a device-independent pixel, whatever the
    // screen's scaling, so saved places do not move with it.
    std::int32_t TwipsPerPixelX = 15;
    std::int32_t TwipsPerPixelY = 15;
    FaceGeometry Geometry;
    DrawingTools Tools;
    FacePictures Pictures;
    ButtonSprite Buttons;
    MonitorTable Monitors;

    AlarmTable Alarms{};
    std::int32_t AlarmCount = 0;
    // The alarm the notice window shows; -1 for none.
    std::int32_t TipAlarmIndex = -1;
    // The zone minute an alarm last fired in; none yet.
    std::optional<LastAlarmMinute> LastAlarm;

    // Set when ExitClock has begun, so it runs once whoever asks.
    bool ExitClockBegun = false;

    // Held for the life of the process, so that a second start of this clock
    // knows it is not alone even before the window exists.
    std::unique_ptr<InstanceLock> ClockLock;
    std::unique_ptr<TerminationSignals> EndSignals;

    std::unique_ptr<ClockWindow> Window;
    // The hidden owner of the pop-up menu, made when the menu is first needed.
    std::unique_ptr<MenuOwner> Menu;
    // Open from its first show until it is closed; it deletes itself then.
    QPointer<AboutBox> About;
    // The settings dialog while it is open; it deletes itself when it closes.
    QPointer<ConfigDialog> Dialog;
    // Open while an alarm shows; it deletes itself when closed.
    QPointer<AlarmNotice> Notice;
};
