#pragma once

// The five things an alarm's countdown ends in. No call throws or waits long:
// each asks the desktop or the system to do it and reports whether anyone took
// the request.
enum class SystemActionResult {
    Requested,  // handed to a service that answered
    Refused,    // the user may not (forced forms only)
    NoService,  // nobody answered, or every service said no
};

class SystemActions {
  public:
    virtual ~SystemActions() = default;
    // Shut down and restart asking the user's programs to end first.
    virtual SystemActionResult ShutdownPC() = 0;
    virtual SystemActionResult RebootPC() = 0;
    virtual SystemActionResult LockPC() = 0;
    // Power off and restart without asking the user's programs.
    virtual SystemActionResult ForcePowerOffPC() = 0;
    virtual SystemActionResult ForceRebootPC() = 0;
};
