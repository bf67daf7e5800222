#include <QApplication>

#include "app/clock_app.h"
#include "app/clock_config_host.h"
#include "app/shell_commands.h"
#include "config/frm_config.h"
#include "window/frm_clock.h"

// One dialog at a time: a second open brings the open one to the front, with the
// edits it holds. The clock window owns it, so it goes with the clock.
void OpenConfigDialog(ClockApp& app) {
    if (app.FrmConfig) {
        app.FrmConfig->show();
        app.FrmConfig->raise();
        app.FrmConfig->activateWindow();
        return;
    }
    auto* dialog = new ::FrmConfig(std::make_unique<ClockConfigHost>(app), app.FrmClock.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    app.FrmConfig = dialog;
    QObject::connect(dialog, &::FrmConfig::AboutRequested, dialog, [&app] { OpenAboutBox(app); });
    dialog->Load();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
