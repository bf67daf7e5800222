#include <signal.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

#include "alarms/alarm_fixture.h"
#include "platform/pulse_server.h"
#include "platform/tone_file.h"
#include "support/clock_process.h"
#include "support/user_session.h"

namespace {

const QString kFakeTime = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
const QString kBuiltinFormat = QStringLiteral("s16le 2ch 44100Hz");
const QString kNotice = QStringLiteral("时钟名称： Default  -  定时： 07:30 AM");
const QStringList kSoundLibraries{"libQt6Multimedia", "libsndfile", "libpulse"};

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool MapsSoundLibraries(pid_t pid) {
    const QByteArray maps = ReadFile(QStringLiteral("/proc/%1/maps").arg(pid));
    return std::any_of(kSoundLibraries.begin(), kSoundLibraries.end(),
                       [&maps](const QString& name) { return maps.contains(name.toUtf8()); });
}

// The clock's alarm player process, 0 while there is none.
pid_t PlayerOf(pid_t clock) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(clock);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QByteArray& child : ReadFile(tasks + "/" + task + "/children").split(' ')) {
            const pid_t pid = child.trimmed().toInt();
            if (pid > 0 && ReadFile(QStringLiteral("/proc/%1/cmdline").arg(pid))
                               .contains("quorv-alarm-player")) {
                return pid;
            }
        }
    }
    return 0;
}

// Ended, or a zombie nobody has reaped yet.
bool Gone(pid_t pid) {
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return stat.isEmpty() || (close > 0 && stat.mid(close + 2, 1) == "Z");
}

// What the window shows now, as the X server has it.
QByteArray Grab(WindowHandle window) {
    QProcess xwd;
    xwd.start("xwd", {"-silent", "-id", QString::number(window)});
    xwd.waitForFinished(5000);
    return xwd.readAllStandardOutput();
}

// The face shows three new frames within eight seconds.
bool FramesKeepComing(WindowHandle window) {
    QByteArray last = Grab(window);
    int changes = 0;
    const QDeadlineTimer deadline(8000);
    while (changes < 3 && !deadline.hasExpired()) {
        QTest::qWait(100);
        const QByteArray now = Grab(window);
        if (!now.isEmpty() && now != last) {
            ++changes;
            last = now;
        }
    }
    return changes >= 3;
}

}  // namespace

// The real program's alarm sound: a notice for 07:30 in a clock started shortly
// before (libfaketime, UTC), on a PulseAudio null sink of the test's own.
class TestAlarmSoundEndToEnd : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        if (!QFile::exists(kFakeTime)) {
            QSKIP("libfaketime is not installed");
        }
        QVERIFY(pulse_.Start());
    }

    // The idle clock maps no sound library; the notice's sound plays in a player
    // process of the clock's, which ends with it.
    void soundLibrariesOnlyInThePlayer() {
        UserSession session;
        ClockProcess clock(
            {"Default"}, session.Environment(Ringing(session, "Default Alarm Sound", "07:29:58")));
        QVERIFY(clock.Started());
        const WindowHandle face = WaitForWindow(windows_, Caption("Default"));
        QVERIFY(face != 0);
        const pid_t pid = ClockPid(face);
        QVERIFY(pid > 0);
        QVERIFY(!MapsSoundLibraries(pid));

        QVERIFY(WaitForWindow(windows_, kNotice) != 0);
        pid_t player = 0;
        QTRY_VERIFY((player = PlayerOf(pid)) != 0);
        QTRY_VERIFY(PulseServer::Playing(kBuiltinFormat));
        QVERIFY(MapsSoundLibraries(player));
        QVERIFY(!MapsSoundLibraries(pid));

        clock.Signal(SIGTERM);
        QVERIFY(clock.EndsWith(0));
        QTRY_VERIFY(clock.LeftNothing());
        QTRY_COMPARE(PulseServer::Streams(), 0);
    }

    // Sound files that crashed the clock or held its thread for ever ring the
    // built-in sound, and the face goes on.
    void hostileSoundFiles_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty: a FIFO
        QTest::newRow("1 Hz stereo") << WavBytes(1, 2);
        QTest::newRow("FIFO") << QByteArray();
    }
    void hostileSoundFiles() {
        QFETCH(QByteArray, bytes);
        UserSession session;
        QVERIFY(QDir().mkpath(session.DataFolder()));
        const QString sound = session.DataFolder() + "hostile.wav";
        if (bytes.isEmpty()) {
            QCOMPARE(mkfifo(QFile::encodeName(sound).constData(), 0600), 0);
        } else {
            QFile file(sound);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        ClockProcess clock({"Default"}, session.Environment(Ringing(session, sound, "07:29:58")));
        QVERIFY(clock.Started());
        const WindowHandle face = WaitForWindow(windows_, Caption("Default"));
        QVERIFY(face != 0);
        QVERIFY(WaitForWindow(windows_, kNotice) != 0);
        QTRY_VERIFY(PulseServer::Playing(kBuiltinFormat));
        QVERIFY(PulseServer::Loudness(PulseServer::LastSecondOfRecording()) > 1000);
        QVERIFY(FramesKeepComing(face));
        QVERIFY(clock.Running());
        // However the clock ends, its player goes with it.
        const pid_t player = PlayerOf(ClockPid(face));
        QVERIFY(player != 0);
        clock.Signal(SIGKILL);
        QTRY_VERIFY(Gone(player));
    }

    // A sound server that stopped answering holds nothing of the clock: the
    // notice shows, the face goes on, SIGTERM ends the clock and its player.
    void frozenSoundServer() {
        UserSession session;
        ClockProcess clock(
            {"Default"}, session.Environment(Ringing(session, "Default Alarm Sound", "07:29:52")));
        QVERIFY(clock.Started());
        const WindowHandle face = WaitForWindow(windows_, Caption("Default"));
        QVERIFY(face != 0);
        QVERIFY(!windows_.FindWindow(kClockClass, kNotice));  // stopped before the alarm
        pulse_.Freeze(true);
        const auto thaw = qScopeGuard([this] { pulse_.Freeze(false); });

        QVERIFY(WaitForWindow(windows_, kNotice) != 0);
        const pid_t pid = ClockPid(face);
        QTRY_VERIFY(PlayerOf(pid) != 0);
        QVERIFY(FramesKeepComing(face));
        clock.Signal(SIGTERM);
        QVERIFY(clock.EndsWith(0, 1000));
        QTRY_VERIFY(clock.LeftNothing());
    }

  private:
    // The clock's settings and an alarm file with a notice at 07:30 that plays
    // `sound`; the environment that starts the clock at `start`.
    static QProcessEnvironment Ringing(const UserSession& session, const QString& sound,
                                       const QString& start) {
        QDir().mkpath(session.DataFolder());
        RecordFixture notice;
        notice.Sound = sound.toUtf8();
        QFile file(session.DataFolder() + "Default.cfg");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(notice.Bytes());
        }
        QProcessEnvironment extra;
        extra.insert("LD_PRELOAD", kFakeTime);
        extra.insert("FAKETIME", "@2026-03-10 " + start);
        extra.insert("TZ", "UTC");
        // The sound server of this test, whatever runtime folder the session has.
        extra.insert("PULSE_SERVER",
                     "unix:" + qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native");
        return extra;
    }
    static pid_t ClockPid(WindowHandle window) {
        return Xdotool({"getwindowpid", QString::number(window)}).trimmed().toInt();
    }
    PulseServer pulse_;
    X11ClockWindows windows_;
};

QTEST_MAIN(TestAlarmSoundEndToEnd)
#include "test_alarm_sound_end_to_end.moc"
