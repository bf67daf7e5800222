/*
 * Gives the settings dialog request an empty body, so it returns at once.
 */
#include "app/shell_commands.h"

void OpenConfigDialog(ClockApp&) {}
