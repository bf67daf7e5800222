#pragma once

#include <QString>

// Opens a file, program or address as the "open" verb of a shell does: a
// program is run, anything else is opened with the desktop's handler for it.
class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    // true when the program or the handler was started; whether the handler then
    // found something to open is not known.
    virtual bool Open(const QString& target) = 0;
};
