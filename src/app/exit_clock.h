#pragma once

class ClockApp;

// Where every way of quitting a clock ends. Runs once: a second call, such as the
// one the clock window makes while this one closes it, returns at once. `save`
// says whether ClockSettings are written. The process ends when the event
// handler that called it has returned.
void ExitClock(ClockApp& app, bool save);
