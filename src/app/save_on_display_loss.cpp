#include "app/save_on_display_loss.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "app/clock_app.h"
#include "app/settings_steps.h"

namespace {

// The end of the process gives its handlers no context, so the armed clock has
// to be where the handler can find it.
std::atomic<ClockApp*> armedApp{nullptr};
std::thread::id armedThread;

extern "C" void SaveAtProcessEnd() {
    ClockApp* app = armedApp.exchange(nullptr);
    if (app == nullptr || std::this_thread::get_id() != armedThread || app->ExitClockBegun) {
        return;
    }
    app->ExitClockBegun = true;
    SaveClockSettings(*app);
}

}  // namespace

SaveOnDisplayLoss::SaveOnDisplayLoss(ClockApp& app) {
    static const bool registered = std::atexit(SaveAtProcessEnd) == 0;
    if (registered) {
        armedThread = std::this_thread::get_id();
        armedApp.store(&app);
    }
}

SaveOnDisplayLoss::~SaveOnDisplayLoss() {
    armedApp.store(nullptr);
}
