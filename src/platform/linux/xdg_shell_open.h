#pragma once

#include "settings/shell_open.h"

// A target that names a program (a regular file with the execute bit that is an
// ELF program or starts with "#!") is run directly, without a shell and without
// arguments, in its own folder. Everything else goes to xdg-open as one
// argument: addresses as they are, local paths (relative ones from the clock's
// working folder) as file:// URLs, so that a target such as "--help" is never
// read as an option. Both are started detached, so that they outlive a clock
// that ends.
class XdgShellOpener : public ShellOpener {
  public:
    bool Open(const QString& target) override;
};
