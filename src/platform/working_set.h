#pragma once

// Hands the memory this process no longer uses back to the system.
void TrimWorkingSet();
