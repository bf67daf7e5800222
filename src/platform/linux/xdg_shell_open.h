#pragma once

#include "platform/shell_open.h"

// Opens targets with xdg-open, the target handed over as one argument (no shell),
// started detached so that the handler outlives a clock that ends.
class XdgShellOpener : public ShellOpener {
  public:
    bool Open(const QString& target) override;
};
