#include "platform/linux/xdg_shell_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

// "scheme:" as addresses begin (https:, mailto:, file:); a local path never
// does, unless it has a colon in its first name, which the desktop would read as
// an address anyway.
bool IsAddress(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

// A regular file this user may run whose first bytes say it is a program. Read
// without blocking: a FIFO or a device is no program.
bool IsProgram(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (access(native.constData(), X_OK) != 0) {
        return false;
    }
    const int fd = open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    char start[4] = {};
    const bool program = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                         (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 &&
                         read(fd, start, sizeof start) >= 2 &&
                         (QByteArray(start, 4) ==
                              "\x7f"
                              "ELF" ||
                          QByteArray(start, 2) == "#!");
    close(fd);
    return program;
}

}  // namespace

bool XdgShellOpener::Open(const QString& target) {
    if (target.isEmpty()) {
        return false;
    }
    if (IsAddress(target)) {
        return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
    }
    const QString path = QDir::current().absoluteFilePath(target);
    if (IsProgram(path)) {
        return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
    }
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
}
