#include "app/mod_main.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "app/catalogue_steps.h"
#include "app/clock_app.h"
#include "app/clock_identity.h"
#include "app/clock_lock.h"
#include "app/drawing_resources.h"
#include "app/exit_clock.h"
#include "app/find_clock_window.h"
#include "app/frm_default.h"
#include "app/init_paths.h"
#include "app/install_record.h"
#include "app/product_links.h"
#include "app/program_icon.h"
#include "app/settings_steps.h"
#include "app/trim_at_null.h"
#include "app/windows_version.h"
#include "platform/file_paths.h"
#include "platform/local_time.h"
#include "platform/os_version.h"
#include "platform/working_set.h"
#include "platform/x11/x11_window_states.h"
#include "settings/clock_names.h"
#include "timezones/time_zone_table.h"
#include "window/frm_clock.h"

namespace {

// How long a clock waits in all for other programs that hold the settings store,
// at start and again at exit.
constexpr auto kStoreWaitAtStart = std::chrono::seconds(3);

// How long a second start of a clock waits for the window of the first, which
// holds the clock's lock but may not have shown its window yet.
constexpr auto kOtherStartWait = std::chrono::seconds(5);
constexpr auto kOtherStartPoll = std::chrono::milliseconds(50);

// What Qt is given instead of the user's arguments, which are the clock's name:
// Qt would take -name, -title, -style, -geometry and others out of them.
// The resource name makes the windows' WM_CLASS instance "quorv-clock"; handed
// over here rather than through the environment, so that programs the clock
// opens do not inherit it. The platform is X11 (XWayland in a Wayland session)
// whatever QT_QPA_PLATFORM says, which some desktops set to wayland: a desktop
// clock must place and shape its window, which a Wayland client cannot. The
// argument outranks the variable, which stays for the programs the clock opens.
class QtArguments {
  public:
    explicit QtArguments(char* programPath) {
        argv_ = {programPath, name_.data(), resource_.data(), platform_.data(), xcb_.data()};
        argc_ = static_cast<int>(argv_.size());
        argv_.push_back(nullptr);
    }
    int& Argc() { return argc_; }
    char** Argv() { return argv_.data(); }

  private:
    QByteArray name_{"-name"}, resource_{"quorv-clock"}, platform_{"-platform"}, xcb_{"xcb"};
    std::vector<char*> argv_;
    int argc_ = 0;
};

// 1. The machine's zone bias.
void GetLocalBias(ClockApp& app) {
    app.LocalBiasMinutes = ::GetLocalBias(*app.Services.Time, app.LocalZoneState);
}

// 2. The user-interface toolkit. The application name is the window class, and
// must be set before the first window exists.
void InitControlClasses(std::optional<QApplication>& gui, QtArguments& qtArguments) {
    QCoreApplication::setApplicationName(QString::fromUtf16(kClockWindowClass));
    QCoreApplication::setApplicationVersion(ProgramVersionText());
    // Qt's own event loop rather than GLib's: the clock wakes once a second, and
    // each wake through GLib's loop costs about half as much again (measured
    // beside xclock). Qt reads the choice when the application is made; it is
    // taken back at once so programs the clock opens do not inherit it.
    const bool chosen = qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (!chosen) {
        qputenv("QT_NO_GLIB", "1");
    }
    gui.emplace(qtArguments.Argc(), qtArguments.Argv());
    if (!chosen) {
        qunsetenv("QT_NO_GLIB");
    }
    // Docks and window switchers find the launcher, its name and icon by this.
    QGuiApplication::setDesktopFileName(QString::fromUtf16(kApplicationId));
    QApplication::setWindowIcon(ProgramIcon());
    MarkWindowsWithDesktopFile(QString::fromUtf16(kApplicationId));
}

// Caught as soon as the event loop can take them; they are handled once it runs.
void CatchEndOfSession(ClockApp& app) {
    app.EndSignals = CatchTerminationSignals([&app](int) {
        // Before the clock is chosen (the chooser, a refused name) there is nothing
        // to save, and no name to save it under: the process just ends.
        if (!app.FrmClock) {
            app.ExitClockBegun = true;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
            return;
        }
        ExitClock(app, true);
    });
}

// 3.
void ReadClockName(ClockApp& app, const QStringList& arguments) {
    app.ClockName = TrimAtNull(ArgumentText(arguments));
}

// A name that would break other clocks' keys or be two clocks at once is said
// in a message and not run; nothing has been written. false when refused.
bool AcceptClockName(const ClockApp& app, bool decoded) {
    if (app.ClockName.isEmpty()) {
        return true;
    }
    const std::optional<QString> refusal = CommandLineNameRefusal(app.ClockName, decoded);
    if (!refusal) {
        return true;
    }
    std::fprintf(stderr, "Quorv Clock Error: %s\n", qPrintable(*refusal));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock Error"), *refusal,
                    QMessageBox::Ok);
    box.exec();
    return false;
}

// 4. The catalogue of clocks, which also brings every running clock to the front.
void LoadClockCatalogue(ClockApp& app) {
    LoadCatalogue(app);
}

// 5. Without a name: the only clock there is, else the one chosen.
void ChooseClockName(ClockApp& app) {
    if (!app.ClockName.isEmpty()) {
        return;
    }
    if (app.ClockCatalogue.CatalogueCount <= 1) {
        app.ClockName = QString::fromUtf16(kDefaultClockName);
        return;
    }
    app.ClockName = ChooseClock(app.ClockCatalogue);
}

// 6. A running clock of this name is brought to the front instead. The lock
// covers two starts at the same moment, which would otherwise both find no
// window: the one that cannot take it waits for the other's window.
bool ClockAlreadyRuns(ClockApp& app) {
    ClockWindows& windows = *app.Services.Windows;
    if (FindClockWindow(windows, app.ClockName) != 0) {
        return true;
    }
    const QString lockPath = ClockLockPath(app.ClockName);
    if (lockPath.isEmpty()) {
        return false;
    }
    LockAttempt attempt = TryLockFile(lockPath);
    if (!attempt.HeldElsewhere) {
        app.ClockLock = std::move(attempt.Lock);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kOtherStartWait;
    while (FindClockWindow(windows, app.ClockName) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kOtherStartPoll);
    }
    return true;
}

// 7. The display: checked before anything else, see main().

// 9. false when the process is to end.
bool CheckWindowsVersion() {
    const std::optional<OsVersionInfo> version = GetVersionEx();
    if (!version) {
        return true;
    }
    const std::optional<QString> refusal = VersionRefusalText(*version);
    if (!refusal) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning !"), *refusal, QMessageBox::Ok);
    box.exec();
    return false;
}

// 10.
void WriteInstallRecord(ClockApp& app) {
    const QString appPath = app.AppFolder.isEmpty()
                                ? QString()
                                : app.AppFolder + QFileInfo(ExecutableFilePath()).fileName();
    ::WriteInstallRecord(app.Registry, *app.Services.Shell, appPath);
}

// 11. Without it the forced power actions ask again and report their failure.
void AdjustPrivilege(ClockApp& app) {
    app.Services.Power->AdjustPrivilege(SE_SHUTDOWN_PRIVILEGE, true);
}

// 12.
void WriteAlarmSound(ClockApp& app) {
    WriteResourceFile(app.AlarmSoundPath, QStringLiteral("ALARM"));
}

// 13. This clock's alarms, with the alarm file.
void LoadAlarms(ClockApp&) {}
// 14.
void InitTimeZoneTable(ClockApp& app) {
    ::InitTimeZoneTable(app.TimeZoneTable);
}

// 18. The monitor list, with the window's placement.
void EnumerateMonitors(ClockApp&) {}

}  // namespace

int Main(const CommandLine& commandLine) {
    QtArguments qtArguments(commandLine.ProgramPath);
    std::optional<QApplication> gui;  // outlives every window of the clock
    ClockApp app(CreatePlatformServices());

    GetLocalBias(app);
    InitControlClasses(gui, qtArguments);
    CatchEndOfSession(app);
    ReadClockName(app, commandLine.Arguments);
    if (!AcceptClockName(app, commandLine.ArgumentsDecoded)) {
        return 1;
    }
    app.Services.Store->BoundWaits(kStoreWaitAtStart);
    LoadClockCatalogue(app);
    ChooseClockName(app);
    if (app.ExitClockBegun) {
        return 0;  // asked to end while choosing
    }
    // A name stored by an older version and chosen in the chooser.
    if (!AcceptClockName(app, true)) {
        return 1;
    }
    if (ClockAlreadyRuns(app)) {
        return 0;
    }
    InitPaths(app);
    if (!CheckWindowsVersion()) {
        return 1;
    }
    WriteInstallRecord(app);
    AdjustPrivilege(app);
    WriteAlarmSound(app);
    LoadAlarms(app);
    InitTimeZoneTable(app);
    LoadClockSettings(app);  // 15.
    InitScreenMetrics(app);  // 16.
    app.TipAlarmIndex = -1;
    EnumerateMonitors(app);
    CreateClockWindow(app);   // 19.
    CreateDrawingTools(app);  // 20.
    LoadButtonSprite(app);    // 21.
    TrimWorkingSet();
    QCoreApplication::processEvents();
    if (app.ExitClockBegun) {
        return 0;  // asked to end (a signal) while starting: ExitClock has run
    }
    app.Services.Store->BoundWaits(std::nullopt);
    app.FrmClock->show();
    return QApplication::exec();
}
