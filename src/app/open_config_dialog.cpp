#include "app/shell_commands.h"

// The settings dialog joins here.
void OpenConfigDialog(ClockApp&) {}
