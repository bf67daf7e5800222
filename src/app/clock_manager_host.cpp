/*
 * Passes the manager page's requests on to the catalogue and exit steps, adding the running clock
 * to each call. Closing another clock does not wait for it: the page asks for the close, then can
 * ask again and again whether the clock has ended.
 */
#include "app/clock_manager_host.h"

#include "app/catalogue_steps.h"
#include "app/clock_app.h"
#include "app/exit_clock.h"
#include "common/clock_identity.h"
#include "platform/clock_starter.h"
#include "window/clock_window.h"

const QString& ClockManagerAppHost::ClockName() const {
    return app_.ClockName;
}

const ClockCatalogue& ClockManagerAppHost::Catalogue() const {
    return app_.Catalogue;
}

void ClockManagerAppHost::LoadCatalogue() {
    ::LoadCatalogue(app_);
}

bool ClockManagerAppHost::AddClock(const QString& typedName, std::int32_t TimeZoneIndex) {
    return ::AddClock(app_, typedName, TimeZoneIndex);
}

bool ClockManagerAppHost::ClockEnded(const QString& name) {
    return ::ClockEnded(app_, name);
}

void ClockManagerAppHost::ReportNotAnswering(const QStringList& names) {
    ::ReportNotAnswering(app_, names);
}

void ClockManagerAppHost::RemoveClock(const QString& name) {
    ::RemoveClock(app_, name);
}

// The new process gets the same program file that this clock would be started from.
void ClockManagerAppHost::StartClock(const QString& name) {
    // A failed start is not reported.
    StartClockProcess(app_.ProgramFile, name);
}

void ClockManagerAppHost::CloseClockWindow(std::uint32_t window) {
    // Handle 0 means no window was found, so there is nothing to close.
    if (window != 0 && app_.Services.Windows) {
        // The page waits for the window to go while events run.
        app_.Services.Windows->CloseAndWait(window, std::chrono::milliseconds(0));
    }
}

void ClockManagerAppHost::ExitClock(bool save) {
    ::ExitClock(app_, save);
}

void ClockManagerAppHost::CloseOwnWindow() {
    if (app_.Window) {
        // Closing the window ends this clock through ExitClock with saving, unless an exit has
        // already begun.
        app_.Window->close();
    }
}

// Looks only for the window; a clock that has lost its window may still be saving, which
// ClockEnded learns from the lock.
bool ClockManagerAppHost::ClockWindowShown(const QString& name) {
    return app_.Services.Windows &&
           app_.Services.Windows->FindWindow(QString::fromUtf16(kClockWindowClass),
                                             ClockCaption(name)) != 0;
}
