#pragma once

#include <QByteArray>
#include <QString>

// Reads at most `limit` bytes from the start of `path`, a regular file (links
// followed). A FIFO, a device or a folder found there is never read: opening
// never blocks and nothing of it is read, so a FIFO cannot hang the caller and
// /dev/zero cannot fill its memory. false when the path is no regular file or
// cannot be opened or read; `bytes` then holds what was read before the failure.
bool ReadRegularFile(const QString& path, qsizetype limit, QByteArray& bytes);
