#include <QApplication>

#include "app/clock_app.h"
#include "app/clock_config_host.h"
#include "app/shell_commands.h"
#include "config/centre_dialog.h"
#include "config/config_dialog.h"
#include "window/clock_window.h"

// One dialog at a time: a second open brings the open one to the front, with the
// edits it holds. It has no parent window: a dialog transient for the clock window
// made mutter take the clock off the other desktops; transient for the program's
// group leader (Qt's choice for a window without a parent) it stays with the
// program's windows. It is still centred on the clock, and closed with it.
void OpenConfigDialog(ClockApp& app) {
    if (app.Dialog) {
        app.Dialog->show();
        app.Dialog->raise();
        app.Dialog->activateWindow();
        return;
    }
    auto* dialog = new ConfigDialog(std::make_unique<ClockConfigHost>(app), nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    app.Dialog = dialog;
    QObject::connect(dialog, &ConfigDialog::AboutRequested, dialog, [&app] { OpenAboutBox(app); });
    dialog->Load();
    CentreDialog(*dialog, app.Window.get());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
