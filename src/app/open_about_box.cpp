/*
 * Gives the about box request an empty body, so it returns at once.
 */
#include "app/shell_commands.h"

void OpenAboutBox(ClockApp&) {}
