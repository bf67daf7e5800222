#pragma once

// The right of this user to shut the machine down, restart it or power it off.
class PowerPrivilege {
  public:
    virtual ~PowerPrivilege() = default;
    // Privilege 19 is the shutdown privilege, the only one the program asks for.
    // true when the privilege can be used (enabling) or nothing had to be done
    // (disabling); false when it is refused or nobody answers.
    virtual bool AdjustPrivilege(int privilege, bool enable) = 0;
};

inline constexpr int SE_SHUTDOWN_PRIVILEGE = 19;
