#include "app/hosted_pages.h"

// The alarm page comes with the alarm editor.
void FillAlarmPage(ClockApp&, QWidget&) {}
