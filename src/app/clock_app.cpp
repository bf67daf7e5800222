#include "app/clock_app.h"

#include "config/frm_config.h"
#include "shell/frm_about.h"
#include "shell/frm_tray.h"
#include "platform/file_paths.h"
#include "window/frm_clock.h"

ClockApp::ClockApp(PlatformServices services)
    : Services(std::move(services)),
      Registry(*Services.Store),
      ProgramFile(LaunchableProgramPath()) {}

ClockApp::~ClockApp() {
    delete FrmAbout;
    delete FrmConfig;
}
