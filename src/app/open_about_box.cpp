#include <QGuiApplication>
#include <QScreen>

#include "app/clock_app.h"
#include "app/shell_commands.h"
#include "shell/frm_about.h"
#include "window/frm_clock.h"

void OpenAboutBox(ClockApp& app) {
    if (app.FrmAbout) {
        app.FrmAbout->raise();
        app.Services.Windows->BringToFront(static_cast<WindowHandle>(app.FrmAbout->winId()));
        return;
    }
    // Without owner, built anew at each opening; it deletes itself when closed.
    app.FrmAbout = new FrmAbout(ProgramAboutContent(), *app.Services.Shell);
    app.Services.Display->KeepOutOfTaskbar(*app.FrmAbout);
    QScreen* screen = app.FrmClock && app.FrmClock->screen() ? app.FrmClock->screen()
                                                             : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect place = app.FrmAbout->rect();
        place.moveCenter(screen->geometry().center());
        app.FrmAbout->move(place.topLeft());
    }
    app.FrmAbout->show();
}
