#include "app/drawing_resources.h"

#include "app/alarm_steps.h"
#include "app/clock_app.h"
#include "app/clock_window_app_host.h"
#include "app/exit_clock.h"
#include "app/settings_steps.h"
#include "app/shell_commands.h"
#include "app/zone_time_steps.h"
#include "face/button_resource.h"
#include "face/qpainter_face_graphics.h"
#include "window/clock_window.h"
#include "window/platform_window.h"

namespace {

// Pens, brushes and images are made by the surface's graphics but do not depend
// on the surface itself; without a surface they stay empty and draw nothing.
QPainterFaceGraphics* Surface(ClockApp& app) {
    return app.Window ? app.Window->FaceSurface() : nullptr;
}

}  // namespace

void InitScreenMetrics(ClockApp& app) {
    app.TwipsPerPixelX = 15;
    app.TwipsPerPixelY = 15;
    app.Geometry = ComputeFaceGeometry(app.Settings);
}

void CreateClockWindow(ClockApp& app) {
    app.Window = std::make_unique<ClockWindow>(
        std::make_unique<ClockWindowAppHost>(app),
        ClockFaceSources{app.ClockName, *app.Services.Time, *app.Services.Weekdays,
                         app.Services.Separators, app.TwipsPerPixelX, app.TwipsPerPixelY},
        *app.Services.Display);
    ClockWindow* window = app.Window.get();
    // Closing the window, from inside or outside, ends the clock; so does its
    // window being destroyed by another program, as a close would.
    QObject::connect(window, &ClockWindow::Unloading, window, [&app] { ExitClock(app, true); });
    QObject::connect(window, &ClockWindow::ExitRequested, window, [&app] { ExitClock(app, true); });
    QObject::connect(window, &ClockWindow::ConfigDialogRequested, window,
                     [&app] { OpenConfigDialog(app); });
    QObject::connect(window, &ClockWindow::TrayMenuRequested, window,
                     [&app](const QPoint& at) { OpenTrayMenu(app, at); });
    QObject::connect(window, &ClockWindow::AboutBoxRequested, window,
                     [&app] { OpenAboutBox(app); });
    QObject::connect(window, &ClockWindow::WindowSettingsChanged, window,
                     [&app] { StoreWindowSettings(app); });
    // Also while a modal dialog of the clock blocks the window.
    QObject::connect(&window->Platform(), &PlatformWindow::CloseRequested, window,
                     [&app] { ExitClockOnRequest(app); });
    QObject::connect(&window->Platform(), &PlatformWindow::Gone, window,
                     [&app] { ExitClock(app, true); });
    // Timer3: the alarms, on the wake of the second's frame.
    QObject::connect(app.Window.get(), &ClockWindow::SecondTick, app.Window.get(),
                     [&app] { AlarmTick(app); });
}

void MakeClockTools(ClockApp& app) {
    QPainterFaceGraphics* surface = Surface(app);
    if (surface == nullptr) {
        return;
    }
    CreateDrawingTools(*surface, app.Settings, app.Tools);
    CreateFacePictures(*surface, app.Geometry, app.Tools, app.Pictures);
}

void FreeClockTools(ClockApp& app) {
    DeleteFacePictures(app.Pictures);
    DeleteDrawingTools(app.Tools);
}

void LoadClockButtons(ClockApp& app) {
    if (QPainterFaceGraphics* surface = Surface(app)) {
        LoadButtonSprite(*surface, app.Buttons);
    }
}

void FreeClockButtons(ClockApp& app) {
    DisposeImages(app.Buttons);
}

void ReapplySettings(ClockApp& app) {
    FreeClockTools(app);
    SaveClockSettings(app);
    if (app.Window) {
        app.Window->DeleteGraphic();
    }
    LoadClockSettings(app);
    app.Geometry = ComputeFaceGeometry(app.Settings);
    if (!app.Window) {
        return;
    }
    app.Window->IniForm();
    MakeClockTools(app);
    app.Window->show();
    app.Window->ApplyStacking();
    app.Window->RequestFrame();
}
