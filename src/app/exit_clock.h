#pragma once

class ClockApp;

// Where every way of quitting a clock ends. Runs once: a second call, such as the
// one the clock window makes while this one closes it, returns at once. `save`
// says whether ClockSettings are written. The process ends when the event
// handler that called it has returned.
void ExitClock(ClockApp& app, bool save);

// A close asked from outside the clock (another clock's manager page, the
// window manager, the session): the clock's own modal dialogs are closed first,
// unapplied, so that their loops end, then ExitClock with saving, once no
// dialog is left to end.
void ExitClockOnRequest(ClockApp& app);
