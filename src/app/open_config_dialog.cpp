#include <QApplication>

#include "app/clock_app.h"
#include "app/clock_config_host.h"
#include "app/shell_commands.h"
#include "config/centre_dialog.h"
#include "config/frm_config.h"
#include "window/frm_clock.h"

// One dialog at a time: a second open brings the open one to the front, with the
// edits it holds. It has no parent window: a dialog transient for the clock window
// made mutter take the clock off the other desktops; transient for the program's
// group leader (Qt's choice for a window without a parent) it stays with the
// program's windows. It is still centred on the clock, and closed with it.
void OpenConfigDialog(ClockApp& app) {
    if (app.FrmConfig) {
        app.FrmConfig->show();
        app.FrmConfig->raise();
        app.FrmConfig->activateWindow();
        return;
    }
    auto* dialog = new ::FrmConfig(std::make_unique<ClockConfigHost>(app), nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    app.FrmConfig = dialog;
    QObject::connect(dialog, &::FrmConfig::AboutRequested, dialog, [&app] { OpenAboutBox(app); });
    dialog->Load();
    CentreDialog(*dialog, app.FrmClock.get());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
