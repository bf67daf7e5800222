#pragma once

#include "platform/power_privilege.h"

// The shutdown privilege as logind grants it: asks CanPowerOff on the system bus.
// "yes" and "challenge" (the user will be asked to authenticate) count as granted;
// "no", "na", an error or no answer within a short time count as refused.
class LogindPrivilege : public PowerPrivilege {
  public:
    bool AdjustPrivilege(int privilege, bool enable) override;
};
