#pragma once

class ClockApp;

// This clock's settings record, loaded from and saved to its registry key.
void LoadClockSettings(ClockApp& app);
void SaveClockSettings(ClockApp& app);
