#include "common/read_regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

bool IsRegular(const struct stat& info) {
    return S_ISREG(info.st_mode);
}

}  // namespace

bool ReadRegularFile(const QString& path, qsizetype limit, QByteArray& bytes) {
    bytes.clear();
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening, since opening some devices already does something,
    // and again after, since the path may name something else by then.
    struct stat info {};
    if (native.isEmpty() || stat(native.constData(), &info) != 0 || !IsRegular(info)) {
        return false;
    }
    const int fd = open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = fstat(fd, &info) == 0 && IsRegular(info);
    if (ok) {
        bytes.resize(limit);
        qsizetype got = 0;
        while (got < limit) {
            const ssize_t n = read(fd, bytes.data() + got, static_cast<size_t>(limit - got));
            if (n > 0) {
                got += n;
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                ok = false;
                break;
            }
        }
        bytes.truncate(got);
    }
    close(fd);
    return ok;
}
