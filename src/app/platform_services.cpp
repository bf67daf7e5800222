/*
 * The place where the platform is chosen: the rest of the start-up sees the interfaces in
 * PlatformServices, and the concrete Linux and X11 classes are named here. The free functions
 * below pass straight on to the X11 code, so their callers need none of its headers.
 */
#include "app/platform_services.h"

#include <QApplication>

#include "platform/linux/alarm_player_process.h"
#include "platform/linux/desktop_system_actions.h"
#include "platform/linux/locale_separators_linux.h"
#include "platform/linux/logind_privilege.h"
#include "platform/linux/sqlite_store.h"
#include "platform/linux/weekday_names_linux.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/linux/xdg_shell_open.h"
#include "platform/x11/x11_application.h"
#include "platform/x11/x11_clock_windows.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_window_states.h"
#include "platform/x11/x11_window_system.h"

// Main calls this before the QApplication exists, so no constructor used here may depend on the
// application object.
PlatformServices CreatePlatformServices() {
    PlatformServices services;
    services.Store = std::make_unique<SqliteStore>(DefaultRegistryFile());
    services.Autorun = std::make_unique<XdgAutostart>(DefaultAutostartFolder());
    services.Windows = std::make_unique<X11ClockWindows>();
    services.Shell = std::make_unique<XdgShellOpener>();
    services.Power = std::make_unique<LogindPrivilege>();
    services.Time = std::make_unique<SystemLocalTime>();
    services.Weekdays = std::make_unique<LinuxWeekdayNames>();
    // Held by value, unlike the services around it: the separators are read once here and stay as
    // they were at start.
    services.Separators = ReadLocaleSeparators();
    services.Actions = std::make_unique<DesktopSystemActions>();
    services.Sound = std::make_unique<AlarmPlayerProcess>();  // starts no process yet
    services.Display = std::make_unique<X11WindowSystem>();
    return services;
}

std::unique_ptr<QApplication> CreateGuiApplication(char* programPath, QString& failure) {
    return CreateX11Application(programPath, failure);
}

void MarkWindowsWithLauncher(const QString& applicationId) {
    MarkWindowsWithDesktopFile(applicationId);
}

// Main records this text in the clock's lock and another start compares it with its own, so two
// processes on one display must get the same spelling.
QString DisplayName() {
    return X11DisplayName();
}
