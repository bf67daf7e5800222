#pragma once

#include <functional>

// The right of this user to shut the machine down, restart it or power it off.
class PowerPrivilege {
  public:
    virtual ~PowerPrivilege() = default;
    // Privilege 19 is the shutdown privilege, the only one the program asks for.
    // Returns at once; `done` gets, later and on the calling thread, true when the
    // privilege can be used (enabling) or nothing had to be done (disabling),
    // false when it is refused or nobody answers. `done` may be empty.
    virtual void AdjustPrivilege(int privilege, bool enable, std::function<void(bool)> done) = 0;
};

inline constexpr int SE_SHUTDOWN_PRIVILEGE = 19;
