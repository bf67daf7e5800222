#pragma once

class ClockApp;

// This clock's settings record, loaded from and saved to its registry key.
void LoadClockSettings(ClockApp& app);
void SaveClockSettings(ClockApp& app);
// What the clock window changes by itself (place, monitor, stacking, scale),
// stored as soon as it changes: a session that ends by breaking the display
// connection gives the clock no chance to save at exit.
void StoreWindowSettings(ClockApp& app);
