#pragma once

#include <QString>

class ClockApp;

// Sets AppFolder, DataFolder, AlarmSoundPath and AlarmFilePath and creates the
// data folder when missing. Needs ClockName. A step that fails ends it there; the
// paths not yet set stay empty and the file operations on them then fail quietly.
void InitPaths(ClockApp& app);

// Writes the program resource `resourceName` to `path`, created or replaced; a
// file there that may not be written to, or a link, is left as it is. false when
// nothing was written.
bool WriteResourceFile(const QString& path, const QString& resourceName);
