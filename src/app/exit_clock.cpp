#include "app/exit_clock.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>

#include "app/alarm_steps.h"
#include "app/clock_app.h"
#include "app/drawing_resources.h"
#include "app/settings_steps.h"
#include "config/config_dialog.h"
#include "settings/autorun.h"
#include "shell/about_box.h"
#include "shell/menu_owner.h"
#include "window/clock_window.h"

namespace {

// However long other programs hold the settings store, a clock ends within this.
constexpr auto kStoreWaitAtExit = std::chrono::seconds(3);

// The autostart entry as the stored Autorun says, not replacing the user's own.
void KeepAutostartEntry(ClockApp& app) {
    UpdateAutorun(*app.Services.Autorun, app.ProgramFile, app.ClockName, app.Settings.Autorun);
}

// The notice first, then the menu, the about box and the clock window, which
// takes the settings dialog with it.
void CloseWindows(ClockApp& app) {
    CloseNotice(app);
    if (app.Menu) {
        app.Menu->TrayMenu().close();
        app.Menu->close();
    }
    if (app.About) {
        app.About->close();
    }
    // Without applying what its pages hold; it deletes itself later.
    if (app.Dialog) {
        app.Dialog->close();
    }
    if (app.Window) {
        app.Window->close();
    }
}

// The display connection that window lookups used.
void StopGdiPlus(ClockApp& app) {
    if (app.Services.Windows) {
        app.Services.Windows->Disconnect();
    }
}

// Rejects every modal dialog of the process, the innermost first; true when one
// was shown. A dialog's loop ends only once the handler that rejected it has
// returned.
bool RejectModalDialogs() {
    bool any = false;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        any = true;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        if (QApplication::activeModalWidget() == modal) {
            break;  // it would not go; ExitClock closes its owner
        }
    }
    return any;
}

}  // namespace

void ExitClockOnRequest(ClockApp& app) {
    if (app.ExitClockBegun) {
        return;
    }
    if (RejectModalDialogs() && app.Window) {
        // Again from the loop beneath, once the dialogs' own loops have ended:
        // closing the settings dialog inside them would delete the dialogs
        // their callers still use.
        QTimer::singleShot(0, app.Window.get(), [&app] { ExitClockOnRequest(app); });
        return;
    }
    ExitClock(app, true);
}

void ExitClock(ClockApp& app, bool save) {
    if (app.ExitClockBegun) {
        return;
    }
    app.ExitClockBegun = true;
    app.Services.Store->BoundWaits(kStoreWaitAtExit);
    FreeClockButtons(app);
    KeepAutostartEntry(app);
    FreeClockTools(app);
    if (save) {
        SaveClockSettings(app);
    }
    CloseWindows(app);
    StopGdiPlus(app);
    // Also when no window was open to close: the loop ends once the caller returns.
    QCoreApplication::exit(0);
}
