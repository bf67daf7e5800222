#include "app/hosted_pages.h"

// The clock manager page comes with the catalogue's page widget.
void FillClockManagerPage(ClockApp&, QWidget&) {}
