#pragma once

class ClockApp;

// What the face draws with, made once per settings change and reused by every
// frame. The clock window owns its surface; the program owns the rest.

// Twips per pixel, then the face geometry for the loaded settings.
void InitScreenMetrics(ClockApp& app);
// The clock window, sized and placed, with its surface (IniForm).
void CreateClockWindow(ClockApp& app);
// The pens and brushes from the settings, then the parts drawn ahead from them.
void MakeClockTools(ClockApp& app);
void FreeClockTools(ClockApp& app);
// The button image from the program's resources.
void LoadClockButtons(ClockApp& app);
void FreeClockButtons(ClockApp& app);

// After the settings changed in memory: saved, loaded again through the defaults
// and limits, then geometry, window, surface and tools made anew for them.
void ReapplySettings(ClockApp& app);
