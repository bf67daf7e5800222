#include "app/exit_clock.h"

#include <QCoreApplication>

#include "app/alarm_steps.h"
#include "app/clock_app.h"
#include "app/drawing_resources.h"
#include "app/settings_steps.h"
#include "window/frm_clock.h"

namespace {

// The autorun entry joins these steps with the catalogue.
void UpdateAutorun(ClockApp&) {}

// The notice, the menu window, the about box and the settings dialog close
// before the clock window, once they exist.
void CloseWindows(ClockApp& app) {
    CloseNotice(app);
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
