#pragma once

class ClockApp;
class QWidget;

// The settings dialog's clock manager page and alarm page, put into and filled in
// their containers each time the dialog fills.
void FillClockManagerPage(ClockApp& app, QWidget& page);
void FillAlarmPage(ClockApp& app, QWidget& page);
