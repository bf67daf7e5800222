#pragma once

#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cerrno>

#include "platform/x11/x11_clock_windows.h"

// The real quorv-clock program run by a multi-process test, in this test's home.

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

// The program in a process group of its own, ended with it.
class ClockProcess {
  public:
    explicit ClockProcess(const QStringList& arguments, const QString& program = ClockProgram()) {
        process_.setChildProcessModifier([] { setpgid(0, 0); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process_.setProcessEnvironment(env);
        process_.start(program, arguments);
        if (process_.waitForStarted()) {
            pid_ = static_cast<pid_t>(process_.processId());
        }
    }
    ~ClockProcess() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
        }
        process_.waitForFinished(5000);
    }
    ClockProcess(const ClockProcess&) = delete;
    ClockProcess& operator=(const ClockProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Ended by itself with this status, not by a signal.
    bool EndsWith(int status, int timeoutMs = kClockStartTimeoutMs) {
        return process_.waitForFinished(timeoutMs) &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == status;
    }
    QByteArray Output() {
        return process_.readAllStandardOutput() + process_.readAllStandardError();
    }
    void Signal(int signo) const { kill(pid_, signo); }

  private:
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

// The window of that caption once it is shown (a window found before its map
// may never be mapped if the clock is stopped then), 0 when it did not come in time.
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
