#include "app/mod_main.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "app/alarm_steps.h"
#include "app/catalogue_steps.h"
#include "app/clock_app.h"
#include "app/clock_lock.h"
#include "app/drawing_resources.h"
#include "app/exit_clock.h"
#include "app/init_paths.h"
#include "app/platform_services.h"
#include "app/program_icon.h"
#include "app/save_on_display_loss.h"
#include "app/settings_steps.h"
#include "common/clock_identity.h"
#include "common/product_links.h"
#include "common/trim_at_null.h"
#include "config/clock_chooser.h"
#include "config/find_clock_window.h"
#include "platform/file_paths.h"
#include "platform/working_set.h"
#include "settings/clock_names.h"
#include "settings/install_record.h"
#include "timezones/time_zone_table.h"
#include "window/clock_window.h"
#include "window/local_time.h"
#include "window/monitor_table.h"

namespace {

// How long a clock waits in all for other programs that hold the settings store,
// at start and again at exit.
constexpr auto kStoreWaitAtStart = std::chrono::seconds(3);

// How long a second start of a clock waits for the window of the first, which
// holds the clock's lock but may not have shown its window yet.
constexpr auto kOtherStartWait = std::chrono::seconds(5);
constexpr auto kOtherStartPoll = std::chrono::milliseconds(50);

// The machine's zone bias, before anything reads the time.
void ReadMachineBias(ClockApp& app) {
    app.LocalBiasMinutes = ReadLocalBias(*app.Services.Time, app.LocalZoneState);
}

// The user-interface toolkit. The application name is the window class, and
// must be set before the first window exists. false when there is no display
// (said on standard error); nothing has been written then.
bool CreateApplication(std::unique_ptr<QApplication>& gui, char* programPath) {
    QCoreApplication::setApplicationName(QString::fromUtf16(kClockWindowClass));
    QCoreApplication::setApplicationVersion(ProgramVersionText());
    QString failure;
    gui = CreateGuiApplication(programPath, failure);
    if (!gui) {
        std::fprintf(stderr, "Load GDI+ Error!\n%s\n", qPrintable(failure));
        return false;
    }
    // Docks and window switchers find the launcher, its name and icon by this.
    QGuiApplication::setDesktopFileName(QString::fromUtf16(kApplicationId));
    QApplication::setWindowIcon(ProgramIcon());
    MarkWindowsWithLauncher(QString::fromUtf16(kApplicationId));
    return true;
}

// Caught as soon as the event loop can take them; they are handled once it runs.
void CatchEndOfSession(ClockApp& app) {
    app.EndSignals = CatchTerminationSignals([&app](int) {
        // Before the clock is chosen (the chooser, a refused name) there is nothing
        // to save, and no name to save it under: the process just ends.
        if (!app.Window) {
            app.ExitClockBegun = true;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
            return;
        }
        ExitClockOnRequest(app);
    });
}

// The clock's name: the command line's arguments, as one text.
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

// The catalogue of clocks, which also brings every running clock to the front.
void LoadClockCatalogue(ClockApp& app) {
    LoadCatalogue(app);
}

// Without a name: the only clock there is, else the one chosen.
void ChooseClockName(ClockApp& app) {
    if (!app.ClockName.isEmpty()) {
        return;
    }
    if (app.Catalogue.CatalogueCount <= 1) {
        app.ClockName = QString::fromUtf16(kDefaultClockName);
        return;
    }
    app.ClockName = ChooseClock(app.Catalogue);
}

// The display another process of this clock recorded in the clock's lock, when
// it is not ours; empty otherwise.
QString OtherDisplayOf(const QString& lockPath) {
    const QString display = QString::fromUtf8(ReadLockFile(lockPath)).trimmed();
    return display.isEmpty() || display == DisplayName() ? QString() : display;
}

// The clock runs for this user on another display, where it cannot be brought
// to the front: said on standard error and in a message box, since a start from
// a menu has no terminal.
void ReportOtherDisplay(const ClockApp& app, const QString& display) {
    const QString text =
        QStringLiteral("The clock \"%1\" already runs on display %2.").arg(app.ClockName, display);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quorv Clock"), text, QMessageBox::Ok);
    box.exec();
}

// A running clock of this name is brought to the front instead. The lock
// covers two starts at the same moment, which would otherwise both find no
// window: the one that cannot take it waits for the other's window. The lock is
// the user's and the window lookup this display's, so the lock also records the
// display, and a start on another display than the running clock's says where
// it runs. Returns the status to end with when the clock runs already.
std::optional<int> ClockAlreadyRuns(ClockApp& app) {
    ClockWindows& windows = *app.Services.Windows;
    if (FindClockWindow(windows, app.ClockName) != 0) {
        return 0;
    }
    const QString lockPath = ClockLockPath(app.ClockName);
    if (lockPath.isEmpty()) {
        return std::nullopt;
    }
    LockAttempt attempt = TryLockFile(lockPath);
    if (!attempt.HeldElsewhere) {
        app.ClockLock = std::move(attempt.Lock);
        if (app.ClockLock) {
            app.ClockLock->Record(DisplayName().toUtf8() + '\n');
        }
        return std::nullopt;
    }
    // The other start may not have recorded its display yet.
    const auto deadline = std::chrono::steady_clock::now() + kOtherStartWait;
    while (FindClockWindow(windows, app.ClockName) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        if (const QString other = OtherDisplayOf(lockPath); !other.isEmpty()) {
            ReportOtherDisplay(app, other);
            return 1;
        }
        std::this_thread::sleep_for(kOtherStartPoll);
    }
    return 0;
}

// The install record: the running program and its version; the FAQ page on the
// first run.
void RecordInstall(ClockApp& app) {
    const QString appPath = app.AppFolder.isEmpty()
                                ? QString()
                                : app.AppFolder + QFileInfo(ExecutableFilePath()).fileName();
    WriteInstallRecord(
        app.Reg, [&app](const QString& page) { app.Services.Shell->Open(page); }, appPath);
}

// The shutdown privilege, asked off the user-interface thread and not waited for;
// the forced power actions ask again and report their failure.
void AdjustPrivilege(ClockApp& app) {
    app.Services.Power->AdjustPrivilege(SE_SHUTDOWN_PRIVILEGE, true, {});
}

// The built-in alarm sound, written where alarms find it.
void WriteAlarmSound(ClockApp& app) {
    WriteResourceFile(app.AlarmSoundPath, QStringLiteral("ALARM"));
}

// This clock's alarms.
void LoadAlarms(ClockApp& app) {
    LoadAlarmFile(app);
}

// The zone table's rows.
void LoadZoneTable(ClockApp& app) {
    InitTimeZoneTable(app.ZoneTable);
}

// The monitor list; a saved monitor that is gone puts the clock on the first.
void ListMonitors(ClockApp& app) {
    EnumerateMonitors(app.Monitors, app.Services.Display->List(), app.Settings, app.TwipsPerPixelX,
                      app.TwipsPerPixelY);
}

}  // namespace

int Main(const CommandLine& commandLine) {
    std::unique_ptr<QApplication> gui;  // outlives every window of the clock
    ClockApp app(CreatePlatformServices());

    ReadMachineBias(app);
    if (!CreateApplication(gui, commandLine.ProgramPath)) {
        return 1;
    }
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
    if (const std::optional<int> status = ClockAlreadyRuns(app)) {
        return *status;
    }
    InitPaths(app);
    RecordInstall(app);
    AdjustPrivilege(app);
    WriteAlarmSound(app);
    LoadAlarms(app);
    LoadZoneTable(app);
    LoadClockSettings(app);
    const SaveOnDisplayLoss saveOnDisplayLoss(app);
    InitScreenMetrics(app);
    app.TipAlarmIndex = -1;
    ListMonitors(app);
    CreateClockWindow(app);
    MakeClockTools(app);
    LoadClockButtons(app);
    TrimWorkingSet();
    QCoreApplication::processEvents();
    if (app.ExitClockBegun) {
        return 0;  // asked to end (a signal) while starting: ExitClock has run
    }
    app.Services.Store->BoundWaits(std::nullopt);
    app.Window->show();
    return QApplication::exec();
}
