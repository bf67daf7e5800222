#pragma once

#include "platform/system_actions.h"

// Shut down and restart through the session manager of the desktop (GNOME, KDE,
// XFCE) on the session bus, which lets the user's programs end in order, else
// through logind on the system bus. Lock through the desktop's screen saver,
// else logind's lock of this session. The forced forms go to logind directly,
// after CanPowerOff / CanReboot say the user may.
class DesktopSystemActions : public SystemActions {
  public:
    SystemActionResult ShutdownPC() override;
    SystemActionResult RebootPC() override;
    SystemActionResult LockPC() override;
    SystemActionResult ForcePowerOffPC() override;
    SystemActionResult ForceRebootPC() override;
};
