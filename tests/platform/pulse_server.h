#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

// A PulseAudio server with a null sink, in the test's own HOME and
// XDG_RUNTIME_DIR, where the program under test finds it.
class PulseServer {
  public:
    bool Start() {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start("pulseaudio",
                      {"--daemonize=no", "--exit-idle-time=-1", "-n", "--disable-shm=yes",
                       "--log-level=error", "--load=module-null-sink sink_name=nullsink",
                       "--load=module-native-protocol-unix auth-anonymous=1"});
        return server_.waitForStarted() &&
               QTest::qWaitFor([] { return !Pactl({"info"}).isEmpty(); }, 20000);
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
    // Whether a stream of this spec plays, e.g. "s16le 1ch 8000Hz".
    static bool Playing(const QString& spec) {
        return Pactl({"list", "sink-inputs"}).contains("Sample Specification: " + spec);
    }

  private:
    QProcess server_;
};
