/*
 * Ties the clock's registry to its store service at construction and deletes dialogs left open at
 * destruction.
 */
#include "app/clock_app.h"

#include "config/config_dialog.h"
#include "platform/file_paths.h"
#include "shell/about_box.h"
#include "shell/menu_owner.h"
#include "window/clock_window.h"

ClockApp::ClockApp(PlatformServices services)
    : Services(std::move(services)), Reg(*Services.Store), ProgramFile(LaunchableProgramPath()) {}

ClockApp::~ClockApp() {
    // Each pointer is null once its dialog has deleted itself, so neither is deleted twice.
    delete About;
    delete Dialog;
}
