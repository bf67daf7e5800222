#pragma once

#include <memory>

#include "app/clock_app.h"
#include "app/drawing_resources.h"
#include "app/settings_steps.h"
#include "config/config_dialog.h"
#include "window/clock_window.h"

// Start-up's steps for the face and the window, in the test's own process.
inline void StartClockInProcess(ClockApp& app, const QString& name) {
    app.ClockName = name;
    InitTimeZoneTable(app.ZoneTable);
    LoadClockSettings(app);
    InitScreenMetrics(app);
    CreateClockWindow(app);
    MakeClockTools(app);
    LoadClockButtons(app);
}

// A clock shown, with its settings dialog deleted at the end.
struct RunningClock {
    std::unique_ptr<ClockApp> App = std::make_unique<ClockApp>(CreatePlatformServices());
    explicit RunningClock(const QString& name = QStringLiteral("Dialog test")) {
        StartClockInProcess(*App, name);
        App->Window->show();
    }
    ~RunningClock() {
        delete App->Dialog.data();
        FreeClockTools(*App);
        FreeClockButtons(*App);
    }
    RunningClock(const RunningClock&) = delete;
    RunningClock& operator=(const RunningClock&) = delete;

    std::int32_t Stored(const char* name) const {
        return App->Reg.ReadRegValue(ClockRegistryPath(App->ClockName), QString::fromLatin1(name))
            .AsNumber();
    }
};
