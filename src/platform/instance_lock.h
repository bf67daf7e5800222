#pragma once

#include <QString>
#include <memory>

// An exclusive lock on a file, held until the object is destroyed or the process
// ends, whichever comes first. Programs this process starts do not inherit it.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
};

struct LockAttempt {
    std::unique_ptr<InstanceLock> Lock;  // set when taken
    bool HeldElsewhere = false;          // another process holds it
};

// Never waits. Neither taken nor held elsewhere: the file cannot be opened.
LockAttempt TryLockFile(const QString& path);
