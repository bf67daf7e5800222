/*
 * Gives the clocks a test starts a throwaway user account, and lets the test seed and inspect what
 * they store there. The constructor lays out the folders under one temporary directory,
 * Environment points a child process at them, and the reading and writing methods open the
 * registry database in the config folder directly. That directory goes away with the object, so a
 * session must outlive the clocks started in it.
 */
#pragma once

// A user's session of its own for clocks a test starts: home, XDG folders, the
// log of what xdg-open was given, and the user's registry.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <optional>

#include "platform/linux/sqlite_store.h"
#include "settings/registry.h"

class UserSession {
  public:
    // `display` empty: the test environment's own.
    explicit UserSession(QString display = {}) : display_(std::move(display)) {
        for (const char* folder : {"home", "config", "data", "runtime"}) {
            QDir(root_.path()).mkdir(folder);
        }
        // Owner-only access (0700) is what the XDG base directory rules ask of a runtime folder;
        // mkdir alone would leave the mode to the umask.
        QFile::setPermissions(root_.filePath("runtime"), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
    }
    // A clock's environment in this session, on the X server; `extra` is added, and
    // `display`, when given, is the clock's.
    QProcessEnvironment Environment(const QProcessEnvironment& extra = {},
                                    const QByteArray& display = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root_.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        env.insert("XDG_DATA_HOME", root_.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
        env.insert("QUORV_XDG_OPEN_LOG", root_.filePath("xdg-open.log"));
        // The test programs' folder goes in front of the inherited PATH, so that a program in it
        // is found before a system one of the same name. QUORV_SOURCE_DIR must be set for the path
        // to lead into the source tree.
        env.insert("PATH", qEnvironmentVariable("QUORV_SOURCE_DIR") +
                               "/tests/support/bin:" + env.value("PATH"));
        // A platform plugin chosen for the test process must not reach the clock; `extra` can
        // still set one.
        env.remove("QT_QPA_PLATFORM");
        if (!display_.isEmpty()) {
            env.insert("DISPLAY", display_);
        }
        // Later inserts replace earlier ones: this argument beats the session's display, which
        // beats the inherited one, and `extra`, inserted last, beats them all.
        if (!display.isEmpty()) {
            env.insert("DISPLAY", QString::fromLatin1(display));
        }
        env.insert(extra);
        return env;
    }
    QString DataFolder() const { return root_.filePath("data/QuorvSoft/Quorv Clock/"); }
    QString RuntimeFolder() const { return root_.filePath("runtime"); }
    QString ConfigFolder() const { return root_.filePath("config"); }
    // A log that cannot be opened, such as one not yet written, gives the same empty list as a log
    // without targets.
    QStringList Opened() const {
        QFile log(root_.filePath("xdg-open.log"));
        return log.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    // The store lives only for this call, so each read opens the database file anew.
    RegValue Read(const QString& key, const QString& name) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        return Registry(store).ReadRegValue(key, name);
    }
    // Goes past Registry to the store itself, which wants the key path that ParseRegistryPath
    // takes out of the full key.
    std::optional<RawValue> Raw(const QString& key, const QString& name) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        return store.GetValue(ParseRegistryPath(key).keyPath, name);
    }

    // Plants "Name=value ..." as DWORDs in this clock's settings key.
    void Plant(const QString& clock, const QString& values) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        Registry registry(store);
        // "A=1 B=2" makes two writes. An item is cut at its first '=', so "A=b=c" stores "b=c"
        // under A; a space always ends an item and cannot be part of a value.
        for (const QString& item : values.split(u' ', Qt::SkipEmptyParts)) {
            registry.WriteRegValue("HKEY_CURRENT_USER\\Software\\Quorv Clock\\" + clock,
                                   item.section(u'=', 0, 0), item.section(u'=', 1), REG_DWORD);
        }
    }
    void Write(const QString& key, const QString& name, int number) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        Registry(store).WriteRegValue(key, name, QString::number(number), REG_DWORD);
    }
    // A value of this clock's settings key.
    RegValue Setting(const QString& clock, const QString& name) const {
        return Read("HKEY_CURRENT_USER\\Software\\Quorv Clock\\" + clock, name);
    }

  private:
    QString display_;
    // Owns the folders and deletes them with their contents on destruction; it also makes the
    // session impossible to copy.
    QTemporaryDir root_;
};
