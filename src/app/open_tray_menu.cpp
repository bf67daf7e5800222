/*
 * Gives the menu request an empty body; the point goes unused.
 */
#include "app/shell_commands.h"

void OpenTrayMenu(ClockApp&, const QPoint&) {}
