#pragma once

class ClockApp;

// When the X connection breaks (the session ended by stopping the X server), Qt
// ends the process at once with status 1, from inside its event loop, and never
// returns to the program. While one of these is alive, that end still saves the
// clock's settings, as a close would, unless the exit procedure has begun.
//
// Saving there is safe: Qt ends the process from the user-interface thread
// between two events, so no step of the clock is half done, and the save runs
// only on that thread. It is armed after the settings were loaded, so all it
// uses was made before it and is still there when it runs. The status stays 1.
class SaveOnDisplayLoss {
  public:
    explicit SaveOnDisplayLoss(ClockApp& app);
    ~SaveOnDisplayLoss();
    SaveOnDisplayLoss(const SaveOnDisplayLoss&) = delete;
    SaveOnDisplayLoss& operator=(const SaveOnDisplayLoss&) = delete;
};
