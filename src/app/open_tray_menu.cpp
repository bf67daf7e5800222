/*
 * Pops up the clock's menu and turns the chosen entry into a call of the matching step. One menu
 * object is kept in app.Menu and used again at each opening.
 */
#include "app/clock_app.h"
#include "app/exit_clock.h"
#include "app/shell_commands.h"
#include "common/product_links.h"
#include "shell/menu_owner.h"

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
    if (!app.Menu) {
        app.Menu = std::make_unique<MenuOwner>();
        // Connected once, along with making the menu; connecting at each opening would run a
        // chosen command several times. The lambda keeps a reference to app, so app must outlive
        // the menu.
        QObject::connect(app.Menu.get(), &MenuOwner::Chosen,
                         [&app](TrayCommand command) { RunTrayCommand(app, command); });
    }
    app.Menu->PopUp(globalPos);
}
