#pragma once

// The real quorv-clock program in a user session of its own, as tests start it.
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

#include "platform/linux/sqlite_store.h"
#include "platform/x11/x11_clock_windows.h"
#include "settings/registry.h"

namespace clock_process {

inline const QString kClass = "ThunderRT6FormDC";
inline constexpr int kStartTimeoutMs = 15000;

inline QString Caption(const QString& name) {
    return "Quorv Clock {" + name + "}";
}

// One user's session: home, XDG folders and the log of what xdg-open was given.
class UserSession {
  public:
    // `display` empty: the test environment's own.
    explicit UserSession(QString display = {}) : display_(std::move(display)) {
        for (const char* folder : {"home", "config", "data", "runtime"}) {
            QDir(root_.path()).mkdir(folder);
        }
        QFile::setPermissions(root_.filePath("runtime"), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root_.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        env.insert("XDG_DATA_HOME", root_.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
        env.insert("QUORV_XDG_OPEN_LOG", root_.filePath("xdg-open.log"));
        env.insert("PATH", qEnvironmentVariable("QUORV_SOURCE_DIR") +
                               "/tests/support/bin:" + env.value("PATH"));
        env.remove("QT_QPA_PLATFORM");
        if (!display_.isEmpty()) {
            env.insert("DISPLAY", display_);
        }
        return env;
    }
    QString DataFolder() const { return root_.filePath("data/QuorvSoft/Quorv Clock/"); }
    QString RuntimeFolder() const { return root_.filePath("runtime"); }
    QString ConfigFolder() const { return root_.filePath("config"); }
    QStringList Opened() const {
        QFile log(root_.filePath("xdg-open.log"));
        return log.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    RegValue Read(const QString& key, const QString& name) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        return Registry(store).ReadRegValue(key, name);
    }
    std::optional<RawValue> Raw(const QString& key, const QString& name) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        return store.GetValue(ParseRegistryPath(key).keyPath, name);
    }

    // Plants "Name=value ..." as DWORDs in this clock's settings key.
    void Plant(const QString& clock, const QString& values) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        Registry registry(store);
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
    QTemporaryDir root_;
};

// The real program, in a process group of its own so that it and anything it
// starts can be found and ended.
class Clock {
  public:
    // `display` empty: the session's own. `extra` is added to the session's environment.
    Clock(const UserSession& session, const QStringList& arguments, const QByteArray& display = {},
          const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = session.Environment();
        if (!display.isEmpty()) {
            env.insert("DISPLAY", QString::fromLatin1(display));
        }
        env.insert(extra);
        process_.setProcessEnvironment(env);
        process_.setChildProcessModifier([] { setpgid(0, 0); });
        process_.start(qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock", arguments);
    }
    ~Clock() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
        }
        process_.waitForFinished(5000);
    }
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    bool Started() {
        if (!process_.waitForStarted()) {
            return false;
        }
        pid_ = static_cast<pid_t>(process_.processId());
        return true;
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Ended by itself with this status, not by a signal.
    bool EndsWith(int status, int timeoutMs = kStartTimeoutMs) {
        return (process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs)) &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == status;
    }
    // Nothing of the clock's process group is left.
    bool LeftNothing() const { return pid_ > 0 && kill(-pid_, 0) != 0 && errno == ESRCH; }
    void Signal(int signo) const { kill(pid_, signo); }
    QByteArray Output() {
        return process_.readAllStandardOutput() + process_.readAllStandardError();
    }

  private:
    QProcess process_;
    pid_t pid_ = 0;
};

// xdotool on a display (empty: the test environment's), as a user's mouse and
// keyboard; its standard output.
inline QByteArray Xdotool(const QStringList& arguments, const QString& display = {}) {
    QProcess xdotool;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        xdotool.setProcessEnvironment(env);
    }
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(10000);
    return xdotool.readAllStandardOutput();
}

// Where a window stands on the screen, as xdotool reports it.
inline QPoint WindowOrigin(WindowHandle window, const QString& display = {}) {
    QPoint at(-1, -1);
    const QByteArray shell =
        Xdotool({"getwindowgeometry", "--shell", QString::number(window)}, display);
    for (const QByteArray& line : shell.split('\n')) {
        if (line.startsWith("X=")) {
            at.setX(line.mid(2).toInt());
        } else if (line.startsWith("Y=")) {
            at.setY(line.mid(2).toInt());
        }
    }
    return at;
}

// The window of a running clock, once it is shown; 0 after the start timeout.
// A clock's window, or with `caption` any window of the clock's class.
inline WindowHandle WaitForClockWindow(X11ClockWindows& windows, const QString& name,
                                       const QString& caption = {}) {
    const QDeadlineTimer deadline(kStartTimeoutMs);
    do {
        if (const WindowHandle window =
                windows.FindWindow(kClass, caption.isEmpty() ? Caption(name) : caption)) {
            if (windows.IsViewable(window)) {
                return window;
            }
        }
        QTest::qWait(20);
    } while (!deadline.hasExpired());
    return 0;
}

// An X server of the test's own, beside the test environment's, that a test may
// stop under a clock.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        server_.setChildProcessModifier([] { setpgid(0, 0); });
        server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"});
        const QDeadlineTimer deadline(kStartTimeoutMs);
        while (!server_.canReadLine() && !deadline.hasExpired() &&
               server_.state() != QProcess::NotRunning) {
            server_.waitForReadyRead(100);
        }
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) {
            name_ = ":" + number;
        }
    }
    ~PrivateDisplay() { Stop(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    QByteArray Name() const { return name_; }
    void Stop() {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

  private:
    QProcess server_;
    QByteArray name_;
};

}  // namespace clock_process
