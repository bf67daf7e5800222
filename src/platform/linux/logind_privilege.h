#pragma once

#include "platform/linux/thread_relay.h"
#include "platform/power_privilege.h"

// The shutdown privilege as logind grants it: CanPowerOff on the system bus,
// asked on a thread of its own, so that a system bus that does not answer
// never holds up the clock.
class LogindPrivilege : public PowerPrivilege {
  public:
    void AdjustPrivilege(int privilege, bool enable, std::function<void(bool)> done) override;

  private:
    ThreadRelay relay_;
};
