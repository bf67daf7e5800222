#pragma once

#include <QFile>
#include <QStringList>

// What the recording xdg-open of the test environment was given, one target a
// line, in this test's own log.
inline QStringList XdgOpened() {
    QFile log(qEnvironmentVariable("QUORV_XDG_OPEN_LOG"));
    return log.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
               : QStringList();
}

inline void ForgetXdgOpened() {
    QFile::remove(qEnvironmentVariable("QUORV_XDG_OPEN_LOG"));
}
