#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include "alarms/alarm_fixture.h"
#include "platform/pulse_server.h"

namespace {

QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The X windows whose title holds `part`.
QStringList WindowsNamed(const QString& part) {
    return Run("xdotool", {"search", "--name", part}).split('\n', Qt::SkipEmptyParts);
}

QString Property(const QString& window, const QString& name) {
    return Run("xprop", {"-id", window, name});
}

// The clock in a process group of its own, ended with it at the end of the scope.
auto Start(QProcess& clock, const QList<QPair<QString, QString>>& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : extra) {
        env.insert(name, value);
    }
    env.insert("TZ", "UTC");
    env.remove("QT_QPA_PLATFORM");
    clock.setProcessEnvironment(env);
    clock.setProcessChannelMode(QProcess::ForwardedChannels);
    clock.setChildProcessModifier([] { setpgid(0, 0); });
    clock.start(qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock", {"Default"});
    clock.waitForStarted();
    return qScopeGuard([&clock] {
        if (clock.state() != QProcess::NotRunning) {
            ::kill(-pid_t(clock.processId()), SIGKILL);
            clock.waitForFinished();
        }
    });
}

}  // namespace

// The real program as a user meets it: a clock whose alarm file, made here byte
// by byte, holds an alarm for the coming minute. The clock starts two seconds
// before that minute (libfaketime) in a UTC zone.
class TestAlarmEndToEnd : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(pulse_.Start()); }

    void ringsAndStopsWithTheClock() {
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + "/QuorvSoft/Quorv Clock/";
        QVERIFY(QDir().mkpath(data));
        RecordFixture off;  // first in the table, but disabled
        off.Enabled = 0;
        off.Action = 1;
        RecordFixture notice;
        notice.Note = QStringLiteral("该喝水了！").toUtf8();
        QFile file(data + "Default.cfg");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(off.Bytes() + notice.Bytes());
        file.close();

        const QString faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
        if (!QFile::exists(faketime)) {
            QSKIP("libfaketime is not installed");
        }
        QProcess clock;
        const auto endGroup =
            Start(clock, {{"LD_PRELOAD", faketime}, {"FAKETIME", "@2026-03-10 07:29:58"}});
        QVERIFY(clock.state() == QProcess::Running);

        QTRY_VERIFY_WITH_TIMEOUT(WindowsNamed("Quorv Clock \\{Default\\}").size() == 1, 15000);
        QCOMPARE(WindowsNamed("Default  -  ").size(), 0);
        QCOMPARE(PulseServer::Streams(), 0);  // nothing plays before the minute

        QTRY_VERIFY_WITH_TIMEOUT(WindowsNamed("Default  -  ").size() == 1, 15000);
        const QString tip = WindowsNamed("Default  -  ").constFirst();
        QCOMPARE(Property(tip, "_NET_WM_NAME"),
                 QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"时钟名称： Default  -  定时： 07:30 "
                                "AM\""));  // 12-hour, the default
        QTRY_VERIFY(Property(tip, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
        QTRY_VERIFY(PulseServer::Playing("s16le 2ch 44100Hz"));
        QCOMPARE(PulseServer::Streams(), 1);

        // Ending the clock closes the notice first and stops its sound.
        ::kill(pid_t(clock.processId()), SIGTERM);
        QVERIFY(clock.waitForFinished(15000));
        QCOMPARE(clock.exitStatus(), QProcess::NormalExit);
        QCOMPARE(clock.exitCode(), 0);
        QTRY_COMPARE(PulseServer::Streams(), 0);
        QCOMPARE(WindowsNamed("Default  -  ").size(), 0);
    }

    // A file of 129 records loads 128 and says so before the clock shows.
    void unreadableFileSaysSo() {
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + "/QuorvSoft/Quorv Clock/";
        QVERIFY(QDir().mkpath(data));
        QByteArray bytes;
        for (int i = 0; i < 129; ++i) {
            RecordFixture record;
            record.Time = (60 + i) / 1440.0;
            bytes += record.Bytes();
        }
        QFile file(data + "Default.cfg");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        QProcess clock;
        const auto endGroup = Start(clock, {});
        QTRY_VERIFY_WITH_TIMEOUT(WindowsNamed("^Quorv Clock$").size() == 1, 15000);
        QCOMPARE(WindowsNamed("Quorv Clock \\{Default\\}").size(), 0);
        // Typed into the focused box, so the key's release goes where its press went:
        // xdotool's --window looks for the focus again for the release, and once the
        // box had closed on the press it sent the release elsewhere, leaving Return
        // held down on the server, repeating into every later test's windows.
        const QString box = WindowsNamed("^Quorv Clock$").constFirst();
        QTRY_COMPARE(Run("xdotool", {"getactivewindow"}), box);
        Run("xdotool", {"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(WindowsNamed("Quorv Clock \\{Default\\}").size() == 1, 15000);
        QCOMPARE(QFile(data + "Default.cfg").size(), 129 * 566);  // the file is left as it was
    }

  private:
    PulseServer pulse_;
};

QTEST_GUILESS_MAIN(TestAlarmEndToEnd)
#include "test_alarm_end_to_end.moc"
