#pragma once

#include "alarms/system_actions.h"
#include "platform/linux/thread_relay.h"

// Shut down and restart through the session manager of the desktop (GNOME, KDE,
// XFCE) on the session bus, which lets the user's programs end in order, else
// through logind on the system bus. Lock through the desktop's screen saver,
// else logind's lock of this session. The forced forms go to logind directly,
// after CanPowerOff / CanReboot say the user may. Every request runs on a thread
// of its own and waits up to two minutes for its answer, long enough for the
// user to type a password when logind asks for one.
class DesktopSystemActions : public SystemActions {
  public:
    void ShutdownPC(Done done) override;
    void RebootPC(Done done) override;
    void LockPC(Done done) override;
    void ForcePowerOffPC(Done done) override;
    void ForceRebootPC(Done done) override;

  private:
    ThreadRelay relay_;
};
