#include "app/catalogue_steps.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <chrono>
#include <thread>

#include "app/clock_app.h"
#include "app/clock_lock.h"
#include "app/find_clock_window.h"
#include "common/clock_identity.h"
#include "common/trim_at_null.h"
#include "config/frm_config.h"
#include "platform/clock_starter.h"
#include "platform/instance_lock.h"
#include "settings/catalogue_changes.h"

namespace {

// Longer than a clock's own bound on waiting for the store at exit.
constexpr auto kStopWait = std::chrono::seconds(10);
constexpr auto kStopPoll = std::chrono::milliseconds(20);

// The clock's process holds its lock until it ends; false when it still does at
// `deadline`.
bool WaitUntilUnlocked(const QString& name, std::chrono::steady_clock::time_point deadline) {
    const QString path = ClockLockPath(name);
    if (path.isEmpty()) {
        return true;
    }
    while (TryLockFile(path).HeldElsewhere) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kStopPoll);
    }
    return true;
}

}  // namespace

void LoadCatalogue(ClockApp& app) {
    LoadCatalogue(app.Registry, app.ClockCatalogue, [&app](const QString& caption) {
        return app.Services.Windows ? FindClockWindow(*app.Services.Windows, app.ClockName, caption)
                                    : WindowHandle{0};
    });
}

bool AddClock(ClockApp& app, const QString& typedName, std::int32_t TimeZoneIndex) {
    // A clock added from one on "自动" follows its zone's rules too; the others
    // get no time standard, which reads as standard time.
    std::optional<std::int32_t> timeStandard;
    if (app.ClockSettings.TimeStandard == kTimeStandardAuto) {
        timeStandard = kTimeStandardAuto;
    }
    const AddClockResult result = AddClock(
        app.Registry, app.ClockCatalogue, typedName, TimeZoneIndex,
        [&app](const QString& name) { return StartClockProcess(app.ProgramFile, name); },
        timeStandard);
    if (result.Refusal) {
        // Over the settings dialog, whose manager page adds the clock.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock Error"), *result.Refusal,
                        QMessageBox::Ok, app.FrmConfig);
        box.exec();
        return false;
    }
    return result.Started;
}

void RemoveClock(ClockApp& app, const QString& name) {
    RemoveClock(app.Registry, *app.Services.Autorun, name);
}

bool StopAndRemoveClock(ClockApp& app, const QString& name) {
    const QString clock = TrimAtNull(name);
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    bool ended = true;
    const bool own = clock.compare(app.ClockName, Qt::CaseInsensitive) == 0;
    if (!own && app.Services.Windows) {
        ClockWindows& windows = *app.Services.Windows;
        const WindowHandle window =
            windows.FindWindow(QString::fromUtf16(kClockWindowClass), ClockCaption(clock));
        if (window != 0) {
            ended = windows.CloseAndWait(window, kStopWait) && WaitUntilUnlocked(clock, deadline);
        }
    }
    QCoreApplication::processEvents();
    RemoveClock(app, clock);
    return ended;
}
