#include "app/clock_app.h"
#include "app/exit_clock.h"
#include "app/shell_commands.h"
#include "common/product_links.h"
#include "shell/frm_tray.h"

namespace {

void RunTrayCommand(ClockApp& app, TrayCommand command) {
    switch (command) {
        case TrayCommand::Config:
            OpenConfigDialog(app);
            break;
        case TrayCommand::About:
            OpenAboutBox(app);
            break;
        case TrayCommand::WebSite:
            // A failed open is not reported.
            app.Services.Shell->Open(QString::fromUtf16(kProductWebSite));
            break;
        case TrayCommand::Exit:
            ExitClock(app, true);
            break;
        case TrayCommand::Separator:
            break;
    }
}

}  // namespace

void OpenTrayMenu(ClockApp& app, const QPoint& globalPos) {
    // Made when first needed; it lives until ExitClock closes it.
    if (!app.FrmTray) {
        app.FrmTray = std::make_unique<::FrmTray>();
        QObject::connect(app.FrmTray.get(), &FrmTray::Chosen,
                         [&app](TrayCommand command) { RunTrayCommand(app, command); });
    }
    app.FrmTray->PopUp(globalPos);
}
