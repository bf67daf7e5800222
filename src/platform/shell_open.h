#pragma once

#include <QString>

// Opens a file, program or address with the desktop's handler for it, as the
// "open" verb of a shell does.
class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    // true when the handler was started; whether it then found something to open
    // is not known.
    virtual bool Open(const QString& target) = 0;
};
