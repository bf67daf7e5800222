/*
 * Takes a non-blocking flock on a file and hands the open descriptor to a FileLock, whose lifetime
 * is the lock's. The file's text is separate from the lock: ReadLockFile reads it without locking.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/instance_lock.h"

namespace {

class FileLock : public InstanceLock {
  public:
    explicit FileLock(int fd) : fd_(fd) {}
    // Closing the only descriptor releases the lock; the file itself stays.
    ~FileLock() override { close(fd_); }
    bool Record(const QByteArray& text) override {
        // Rewritten in place, since a replacement file would not carry this lock.
        if (ftruncate(fd_, 0) != 0) {
            return false;
        }
        const auto size = static_cast<size_t>(text.size());
        return pwrite(fd_, text.constData(), size, 0) == static_cast<ssize_t>(size);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
};

}  // namespace

LockAttempt TryLockFile(const QString& path) {
    // O_CLOEXEC: a program started from the clock (a browser opened by an alarm)
    // must not keep the clock's lock after the clock has ended.
    const int fd =
        open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return {};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may change it.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return {nullptr, held};
    }
    return {std::make_unique<FileLock>(fd), false};
}

QByteArray ReadLockFile(const QString& path) {
    constexpr qint64 kMostRead = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(kMostRead);
}
