#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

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

  private:
    QTemporaryDir dir_;
    QProcess server_;
};
