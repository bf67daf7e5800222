#pragma once

#include <QString>
#include <functional>

// How an alarm's system action went.
enum class SystemActionResult {
    Requested,  // a service took the request
    Refused,    // the user may not (forced forms only)
    NoService,  // nobody answered, or every service said no
    Failed,     // the service that was asked answered with an error, or not in time
};

struct SystemActionOutcome {
    SystemActionResult Result = SystemActionResult::NoService;
    QString Detail;  // a Failed request's error text; empty when nothing answered
};

// The five things an alarm's countdown ends in. Each call returns at once and
// hands its outcome to `done` later, on the calling thread: the system may ask
// the user to authenticate first, which takes as long as the user takes.
class SystemActions {
  public:
    using Done = std::function<void(const SystemActionOutcome&)>;
    virtual ~SystemActions() = default;
    // Shut down and restart asking the user's programs to end first.
    virtual void ShutdownPC(Done done) = 0;
    virtual void RebootPC(Done done) = 0;
    virtual void LockPC(Done done) = 0;
    // Power off and restart without asking the user's programs.
    virtual void ForcePowerOffPC(Done done) = 0;
    virtual void ForceRebootPC(Done done) = 0;
};
