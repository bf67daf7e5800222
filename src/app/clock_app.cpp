#include "app/clock_app.h"

#include "shell/frm_about.h"
#include "shell/frm_tray.h"
#include "window/frm_clock.h"

ClockApp::ClockApp(PlatformServices services)
    : Services(std::move(services)), Registry(*Services.Store) {}

ClockApp::~ClockApp() {
    delete FrmAbout;
}
