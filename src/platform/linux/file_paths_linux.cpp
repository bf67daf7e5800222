#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <cerrno>
#include <mutex>

#include "common/trim_at_null.h"
#include "platform/file_paths.h"

namespace {

Q_LOGGING_CATEGORY(lcPaths, "quorv.paths", QtWarningMsg)

QString WithSlash(QString path) {
    if (!path.isEmpty() && !path.endsWith(u'/')) {
        path += u'/';
    }
    return path;
}

QString HomeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (home.startsWith(u'/')) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return QFile::decodeName(entry->pw_dir);
    }
    return {};
}

// Relative XDG paths are invalid and are ignored, as the base-directory rules say.
QString AbsoluteEnv(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(u'/') ? value : QString();
}

// A folder of our own: a real directory (not a link), owned by us, closed to others.
bool IsPrivateFolder(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

QString XdgBaseFolder(const char* variable, const QString& belowHome) {
    QString path = AbsoluteEnv(variable);
    if (path.isEmpty()) {
        const QString home = HomeFolder();
        if (home.isEmpty()) {
            return {};
        }
        path = WithSlash(home) + belowHome;
    }
    return WithSlash(path);
}

QString GetSpecialFolder(int folder) {
    if (folder != CSIDL_APPDATA) {
        return {};
    }
    return XdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString ExecutableFilePath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString LaunchableProgramPath() {
    const QString appImage = AbsoluteEnv("APPIMAGE");
    if (!appImage.isEmpty() && QFileInfo(appImage).isFile()) {
        return appImage;
    }
    return ExecutableFilePath();
}

bool PathExists(const QString& path) {
    const QString trimmed = TrimAtNull(path);
    if (trimmed.isEmpty()) {
        return false;
    }
    struct stat info {};
    return stat(QFile::encodeName(trimmed).constData(), &info) == 0;
}

bool CreateFolderPath(const QString& path) {
    if (!path.startsWith(u'/')) {
        return false;
    }
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += u'/' + part;
        const QByteArray native = QFile::encodeName(current);
        if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool WriteFileUnlessReadOnly(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // A link put there is the user's choice of file, as a read-only file is: left
    // as it is, and what it points to is never written (QSaveFile would follow it).
    if (lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return false;
    }
    const bool exists = stat(native.constData(), &info) == 0;
    // Writing a new file and renaming it over the old one would replace even a
    // read-only file, so the old file's own permission decides first. A file
    // without any write permission counts as read-only for root too, as a
    // read-only file is for every user where the program comes from.
    const bool readOnly =
        exists && (S_ISDIR(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                   access(native.constData(), W_OK) != 0);
    if (readOnly) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!exists) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString RuntimeFolder() {
    // In this order, the same for every start of the user's clocks, so that two
    // starts of one clock always meet at the same lock.
    QStringList candidates;
    if (const QString runtime = AbsoluteEnv("XDG_RUNTIME_DIR"); !runtime.isEmpty()) {
        candidates << WithSlash(runtime) + QStringLiteral("quorv-clock");
    }
    candidates << QStringLiteral("/tmp/quorv-clock-%1").arg(getuid());
    if (const QString cache = XdgBaseFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
        !cache.isEmpty()) {
        candidates << cache + QStringLiteral("quorv-clock");
    }
    for (const QString& folder : candidates) {
        mkdir(QFile::encodeName(folder).constData(), 0700);
        if (IsPrivateFolder(folder)) {
            if (folder != candidates.constFirst()) {
                static std::once_flag said;
                std::call_once(said, [&] {
                    qCWarning(lcPaths).noquote()
                        << candidates.constFirst()
                        << "is not a private folder of this user; the clocks' locks are in"
                        << folder;
                });
            }
            return WithSlash(folder);
        }
    }
    return {};
}
