#pragma once

#include <QString>
#include <memory>

#include "alarms/alarm_player.h"
#include "alarms/system_actions.h"
#include "platform/power_privilege.h"
#include "settings/autorun_store.h"
#include "settings/clock_windows.h"
#include "settings/raw_store.h"
#include "settings/shell_open.h"
#include "timezones/ole_date.h"
#include "window/local_time.h"
#include "window/platform_window.h"
#include "window/weekday_names.h"

class QApplication;

// The system services one clock process uses, picked for the platform it runs on.
struct PlatformServices {
    std::unique_ptr<RawStore> Store;         // HKEY_CURRENT_USER
    std::unique_ptr<AutorunStore> Autorun;   // the Run key: the session's autostart entries
    std::unique_ptr<ClockWindows> Windows;   // other clocks' windows
    std::unique_ptr<ShellOpener> Shell;      // "open" of files and addresses
    std::unique_ptr<PowerPrivilege> Power;   // the shutdown privilege
    std::unique_ptr<LocalTimeSource> Time;   // the machine's clock and zone
    std::unique_ptr<WeekdayNames> Weekdays;  // weekday names of the user's locale
    DateTimeSeparators Separators;           // the same locale's date and time separators
    std::unique_ptr<SystemActions> Actions;  // shut down, restart, lock
    std::unique_ptr<AlarmPlayer> Sound;      // the alarm notice's sound
    std::unique_ptr<WindowSystem> Display;   // monitors, and each window's side of the display
};

// The services of the user's session: the registry file, the autostart folder,
// the X display of $DISPLAY (other clocks' windows, this process's windows and
// monitors), xdg-open, logind on the system bus, the system's
// time zone, the locale's weekday names and separators, the session manager and
// logind for the alarms' actions, the desktop's sound server.
PlatformServices CreatePlatformServices();

// The start-up's own calls of the display, on X11 here.
// The application object (x11_application.h); nullptr, with the reason in
// `failure`, when there is no display.
std::unique_ptr<QApplication> CreateGuiApplication(char* programPath, QString& failure);
// Every window the process makes from now on names the launcher `applicationId`.
void MarkWindowsWithLauncher(const QString& applicationId);
// The display this process runs on, as $DISPLAY names it without the screen
// number; empty when unset.
QString DisplayName();
