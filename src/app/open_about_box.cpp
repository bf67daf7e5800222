/*
 * Shows the about box, at most one at a time, with app.About telling whether one is open. Because
 * the box deletes itself on closing, that pointer must read as null afterwards, or the next
 * opening would raise a box that is gone.
 */
#include <QGuiApplication>
#include <QScreen>

#include "app/clock_app.h"
#include "app/shell_commands.h"
#include "shell/about_box.h"
#include "window/clock_window.h"

void OpenAboutBox(ClockApp& app) {
    if (app.About) {
        app.About->raise();
        app.Services.Windows->BringToFront(static_cast<WindowHandle>(app.About->winId()));
        return;
    }
    // Without owner, built anew at each opening; it deletes itself when closed.
    app.About = new AboutBox(ProgramAboutContent(), *app.Services.Shell);
    app.Services.Display->KeepOutOfTaskbar(*app.About);
    QScreen* screen = app.Window && app.Window->screen() ? app.Window->screen()
                                                         : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // rect() starts at 0,0 and only lends its size. A 400 by 300 box on a 1920 by 1080 screen
        // at the origin is moved to 760,390.
        QRect place = app.About->rect();
        place.moveCenter(screen->geometry().center());
        app.About->move(place.topLeft());
    }
    app.About->show();
}
