#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// An exclusive lock on a file, held until the object is destroyed or the process
// ends, whichever comes first. Programs this process starts do not inherit it.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
    // Replaces what the locked file says, for those who find it locked
    // (ReadLockFile). False when it cannot be written.
    virtual bool Record(const QByteArray& text) = 0;
};

struct LockAttempt {
    std::unique_ptr<InstanceLock> Lock;  // set when taken
    bool HeldElsewhere = false;          // another process holds it
};

// Never waits. Neither taken nor held elsewhere: the file cannot be opened.
LockAttempt TryLockFile(const QString& path);

// What the holder of a lock file recorded in it; empty when nothing was, or the
// file cannot be read. At most a few kilobytes are read.
QByteArray ReadLockFile(const QString& path);
