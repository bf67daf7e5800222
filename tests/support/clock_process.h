#pragma once

// The real quorv-clock program as a test starts it, and what the test sees of it
// on the X server.
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTest>
#include <cerrno>

#include "platform/x11/x11_clock_windows.h"

// The class of every window the clock shows.
inline const QString kClockClass = QStringLiteral("ThunderRT6FormDC");
inline constexpr int kClockStartTimeoutMs = 15000;

inline QString ClockProgram() {
    return qEnvironmentVariable("QUORV_BUILD_DIR") + QStringLiteral("/quorv-clock");
}

inline QString Caption(const QString& name) {
    return QStringLiteral("Quorv Clock {") + name + u'}';
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The test's own environment (its home) for a clock, on the X server, not on
// the offscreen platform the test itself may run on.
inline QProcessEnvironment ClockEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// The program in a process group of its own, so that it and anything it starts
// can be found and ended with it.
class ClockProcess {
  public:
    explicit ClockProcess(const QStringList& arguments,
                          const QProcessEnvironment& env = ClockEnvironment(),
                          const QString& program = ClockProgram()) {
        process_.setChildProcessModifier([] { setpgid(0, 0); });
        process_.setProcessEnvironment(env);
        // Kept however the start is seen (a wait for it, for its end, the event loop),
        // so that the group is ended also after the program itself ended.
        QObject::connect(&process_, &QProcess::started,
                         [this] { pid_ = static_cast<pid_t>(process_.processId()); });
        // Not waited for here, so that several started one after another start at once.
        process_.start(program, arguments);
    }
    ~ClockProcess() {
        if (Pid() > 0) {
            kill(-pid_, SIGKILL);
        }
        process_.waitForFinished(5000);
    }
    ClockProcess(const ClockProcess&) = delete;
    ClockProcess& operator=(const ClockProcess&) = delete;

    // Waits until the program runs.
    bool Started() { return Pid() > 0; }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Ended by itself with this status, not by a signal.
    bool EndsWith(int status, int timeoutMs = kClockStartTimeoutMs) {
        return (process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs)) &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == status;
    }
    // Nothing of the clock's process group is left.
    bool LeftNothing() { return Pid() > 0 && kill(-pid_, 0) != 0 && errno == ESRCH; }
    void Signal(int signo) {
        if (Pid() > 0) {
            kill(pid_, signo);
        }
    }
    QByteArray Output() {
        return process_.readAllStandardOutput() + process_.readAllStandardError();
    }

  private:
    pid_t Pid() {
        if (pid_ == 0) {
            process_.waitForStarted();
        }
        return pid_;
    }

    QProcess process_;
    pid_t pid_ = 0;
};

// Gone, or a zombie its new parent has not reaped yet (it was started detached).
inline bool Ended(pid_t pid) {
    if (kill(pid, 0) != 0) {
        return errno == ESRCH;
    }
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) == "Z";
}

// The clock's window of that caption once it is shown (a window found before its
// map may never be mapped if the clock is stopped then), 0 when it did not come in
// time.
inline WindowHandle WaitForWindow(X11ClockWindows& windows, const QString& caption,
                                  int timeoutMs = kClockStartTimeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (const WindowHandle window = windows.FindWindow(kClockClass, caption)) {
            if (windows.IsViewable(window)) {
                return window;
            }
        }
        QTest::qWait(20);
    } while (!deadline.hasExpired());
    return 0;
}

// xdotool on a display (empty: the test environment's), as a user's mouse and
// keyboard; its standard output.
inline QByteArray Xdotool(const QStringList& arguments, const QString& display = {}) {
    QProcess xdotool;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        xdotool.setProcessEnvironment(env);
    }
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(10000);
    return xdotool.readAllStandardOutput();
}

// Where a window stands on the screen, as xdotool reports it.
inline QPoint WindowOrigin(WindowHandle window, const QString& display = {}) {
    QPoint at(-1, -1);
    const QByteArray shell = Xdotool(
        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)},
        display);
    for (const QByteArray& line : shell.split('\n')) {
        if (line.startsWith("X=")) {
            at.setX(line.mid(2).toInt());
        } else if (line.startsWith("Y=")) {
            at.setY(line.mid(2).toInt());
        }
    }
    return at;
}

// An X server of the test's own, beside the test environment's, that a test may
// stop under a clock.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        server_.setChildProcessModifier([] { setpgid(0, 0); });
        server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-screen", "0",
                                               "640x480x24", "-nolisten", "tcp"});
        const QDeadlineTimer deadline(kClockStartTimeoutMs);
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
