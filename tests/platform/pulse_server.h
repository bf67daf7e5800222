#pragma once

#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>

// A PulseAudio server with a null sink, in the test's own HOME and
// XDG_RUNTIME_DIR, where the program under test finds it.
class PulseServer {
  public:
    bool Start() {
        // No client of the test (pactl, Qt, the clock) may start a server of its
        // own while this one is still coming up: that one would take the lock.
        QFile config(dir_.filePath("client.conf"));
        if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") < 0) {
            return false;
        }
        config.close();
        qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(config.fileName()));
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Off the session bus, which parallel tests share: the server would claim
        // org.PulseAudio1 there, and the second server would give up.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.filePath("no-bus"));
        server_.setProcessEnvironment(env);
        server_.start("pulseaudio",
                      {"--daemonize=no", "--exit-idle-time=-1", "-n", "--disable-shm=yes",
                       "--log-level=error", "--load=module-null-sink sink_name=nullsink",
                       "--load=module-native-protocol-unix auth-anonymous=1"});
        return server_.waitForStarted() &&
               QTest::qWaitFor(
                   [this] {
                       return server_.state() != QProcess::Running || !Pactl({"info"}).isEmpty();
                   },
                   20000) &&
               server_.state() == QProcess::Running;
    }
    ~PulseServer() {
        server_.terminate();
        server_.waitForFinished();
    }

    static QString Pactl(const QStringList& args) {
        QProcess pactl;
        pactl.start("pactl", args);
        pactl.waitForFinished(5000);
        return pactl.exitCode() == 0 ? QString::fromUtf8(pactl.readAllStandardOutput()) : QString();
    }
    // The streams playing now.
    static int Streams() { return Pactl({"list", "short", "sink-inputs"}).count('\n'); }
    // Whether a stream of this sample format plays, e.g. "s16le 1ch 8000Hz".
    static bool Playing(const QString& format) {
        return Pactl({"list", "sink-inputs"}).contains("Sample Specification: " + format);
    }
    // 2.5 seconds of what the null sink plays, at 8 kHz mono; its last second.
    static QByteArray LastSecondOfRecording() {
        constexpr qsizetype kBytes = 8000 * 2 * 5 / 2;
        QProcess parec;
        parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--channels=1",
                              "--rate=8000", "--latency-msec=50"});
        QByteArray recorded;
        (void)QTest::qWaitFor(
            [&] { return (recorded += parec.readAllStandardOutput()).size() >= kBytes; }, 10000);
        parec.kill();
        parec.waitForFinished();
        return recorded.size() >= kBytes ? recorded.mid(kBytes - 16000, 16000) : QByteArray();
    }
    // The largest sample of a recording.
    static int Loudness(const QByteArray& samples) {
        int loudest = 0;
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
            const auto sample =
                static_cast<qint16>(quint8(samples[i]) | (quint8(samples[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(int(sample)));
        }
        return loudest;
    }
    // Freezes the server (SIGSTOP) and lets it go on (SIGCONT).
    void Freeze(bool frozen) { ::kill(pid_t(server_.processId()), frozen ? SIGSTOP : SIGCONT); }

  private:
    QTemporaryDir dir_;
    QProcess server_;
};
