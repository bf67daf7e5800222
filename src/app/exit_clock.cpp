#include "app/exit_clock.h"

#include <QCoreApplication>

#include "app/clock_app.h"
#include "settings/clock_settings.h"
#include "window/frm_clock.h"

namespace {

// The face's images and drawing tools, and the autorun entry, join these steps
// as the face and the catalogue come to own them.
void DisposeImages(ClockApp&) {}
void UpdateAutorun(ClockApp&) {}
void DeleteDrawingTools(ClockApp&) {}

void SaveClockSettings(ClockApp& app) {
    SaveSettings(app.Registry, app.ClockName, app.ClockSettings, app.TimeZoneIndex);
}

// The notice, the menu window, the about box and the settings dialog close
// before the clock window, once they exist.
void CloseWindows(ClockApp& app) {
    if (app.FrmClock) {
        app.FrmClock->close();
    }
}

// The display connection that window lookups used.
void StopGdiPlus(ClockApp& app) {
    if (app.Services.Windows) {
        app.Services.Windows->Disconnect();
    }
}

}  // namespace

void ExitClock(ClockApp& app, bool save) {
    if (app.ExitClockBegun) {
        return;
    }
    app.ExitClockBegun = true;
    DisposeImages(app);
    UpdateAutorun(app);
    DeleteDrawingTools(app);
    if (save) {
        SaveClockSettings(app);
    }
    CloseWindows(app);
    StopGdiPlus(app);
    // Also when no window was open to close: the loop ends once the caller returns.
    QCoreApplication::exit(0);
}
