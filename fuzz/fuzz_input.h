#pragma once

// What every fuzz target shares: the input turned into the texts the program reads,
// and a check that stops the run, so a wrong result is found like a crash.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The bytes as UTF-8, the way command lines, the registry and files reach us.
inline QString FuzzUtf8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// The bytes as UTF-16 code units, unpaired surrogates included: any text a Qt
// widget could hand over.
inline QString FuzzUtf16(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

// Pieces between NUL bytes, as a command line's arguments arrive.
inline QList<QByteArray> FuzzArguments(const QByteArray& bytes) {
    return bytes.split('\0');
}

// A folder of the run's own, made once and removed at exit, for readers that take a path.
inline QString FuzzFolder() {
    static const QTemporaryDir folder;
    return folder.path();
}

// The bytes as the file `name` in FuzzFolder(), replaced on every call; its path.
inline QString FuzzFile(const QByteArray& bytes, const QString& name = QStringLiteral("input")) {
    const QString path = FuzzFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
