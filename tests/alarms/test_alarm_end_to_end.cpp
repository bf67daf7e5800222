#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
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

// The clock in a process group of its own, ended with it at the end of the scope;
// `wrapper` (a command and its options) runs it.
auto Start(QProcess& clock, const QList<QPair<QString, QString>>& extra,
           const QStringList& wrapper = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : extra) {
        env.insert(name, value);
    }
    env.insert("TZ", "UTC");
    env.remove("QT_QPA_PLATFORM");
    clock.setProcessEnvironment(env);
    clock.setProcessChannelMode(QProcess::ForwardedChannels);
    clock.setChildProcessModifier([] { setpgid(0, 0); });
    const QStringList command =
        wrapper + QStringList{qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock", "Default"};
    clock.start(command.constFirst(), command.mid(1));
    clock.waitForStarted();
    return qScopeGuard([&clock] {
        if (clock.state() != QProcess::NotRunning) {
            ::kill(-pid_t(clock.processId()), SIGKILL);
            clock.waitForFinished();
        }
    });
}

QByteArray Records(int count, int ringing = -1) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        RecordFixture record;
        record.Time = i == ringing ? 7.5 / 24 : (60 + i) / 1440.0;
        bytes += record.Bytes();
    }
    return bytes;
}

// What stands at `path`, by kind: see anyKindOfAlarmFile_data.
bool MakeAlarmFile(const QString& path, const QString& kind) {
    const QByteArray native = QFile::encodeName(path);
    if (kind == "fifo") {
        return mkfifo(native.constData(), 0600) == 0;
    }
    if (kind == "folder") {
        return QDir().mkdir(path);
    }
    if (kind.startsWith('/') || kind == "dangling") {
        return QFile::link(kind == "dangling" ? path + ".gone" : kind, path);
    }
    QFile file(path);
    const int records = kind == "two" ? 2 : kind == "129" ? 129 : 128;
    return file.open(QIODevice::WriteOnly) && file.write(Records(records, records - 1)) > 0 &&
           (kind != "sparse" || file.resize(qint64(5) << 30));
}

// The kind, size and link target of what stands at `path`, and the start of a file.
QString Fingerprint(const QString& path) {
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return "missing";
    }
    QString print = QString::number(info.st_mode, 8) + ' ' + QString::number(info.st_size) + ' ' +
                    QFile::symLinkTarget(path);
    if (S_ISREG(info.st_mode)) {
        QFile file(path);
        print +=
            ' ' + QString::number(file.open(QIODevice::ReadOnly) ? qHash(file.read(130 * 566)) : 0);
    }
    return print;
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

    // Whatever stands where the alarm file should be, the clock starts at once
    // within a bounded memory, says so where the file cannot be read, and leaves
    // it as it was; what its own ended saves left beside it goes, another clock's
    // stays. The sparse file's 128 records load: its last rings at 07:30.
    void anyKindOfAlarmFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("message");
        QTest::newRow("two records") << "two" << false;
        QTest::newRow("dangling link: no file") << "dangling" << false;
        QTest::newRow("129 records") << "129" << true;
        QTest::newRow("FIFO") << "fifo" << true;
        QTest::newRow("link to /dev/zero") << "/dev/zero" << true;
        QTest::newRow("link to /dev/urandom") << "/dev/urandom" << true;
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("sparse 5 GiB, 128 records first") << "sparse" << true;
    }
    void anyKindOfAlarmFile() {
        QFETCH(QString, kind);
        QFETCH(bool, message);
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + "/QuorvSoft/Quorv Clock/";
        QVERIFY(QDir().mkpath(data));
        const QString path = data + "Default.cfg";
        QVERIFY(MakeAlarmFile(path, kind));
        const auto removeFile = qScopeGuard([&] {
            QFile::remove(path);
            QDir(path).removeRecursively();
        });
        for (const char* leftover : {"Default.cfg.yoVedu", "Beijing.cfg.yoVedu"}) {
            QFile file(data + QLatin1String(leftover));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString before = Fingerprint(path);

        // A start that took longer than this read more than the 72 KB it uses.
        const bool sanitized = qEnvironmentVariableIsSet("ASAN_OPTIONS");
        const int startMs = sanitized ? 15000 : 2000;
        QList<QPair<QString, QString>> extra;
        const QString faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
        const bool timed = QFile::exists(faketime);
        if (timed) {
            extra = {{"LD_PRELOAD", faketime}, {"FAKETIME", "@2026-03-10 07:29:58"}};
        }
        QProcess clock;
        QElapsedTimer started;
        started.start();
        // AddressSanitizer reserves far more address space than any bound.
        const auto endGroup =
            Start(clock, extra,
                  sanitized ? QStringList() : QStringList{"prlimit", "--as=1073741824", "--"});
        const QString shown = message ? "^Quorv Clock$" : "Quorv Clock \\{Default\\}";
        QTRY_VERIFY_WITH_TIMEOUT(
            !WindowsNamed(shown).isEmpty() || clock.state() != QProcess::Running, startMs + 2000);
        QVERIFY2(started.elapsed() <= startMs, qPrintable(QString::number(started.elapsed())));
        QCOMPARE(clock.state(), QProcess::Running);
        if (message) {
            QCOMPARE(WindowsNamed("Quorv Clock \\{Default\\}").size(), 0);
            // Typed into the focused box, so the key's release goes where its press went:
            // xdotool's --window looks for the focus again for the release, and once the
            // box had closed on the press it sent the release elsewhere, leaving Return
            // held down on the server, repeating into every later test's windows.
            const QString box = WindowsNamed("^Quorv Clock$").constFirst();
            QTRY_COMPARE(Run("xdotool", {"getactivewindow"}), box);
            Run("xdotool", {"key", "Return"});
            QTRY_VERIFY_WITH_TIMEOUT(WindowsNamed("Quorv Clock \\{Default\\}").size() == 1, 15000);
        } else {
            QCOMPARE(WindowsNamed("^Quorv Clock$").size(), 0);
        }
        if (kind == "sparse" && timed) {
            QTRY_VERIFY_WITH_TIMEOUT(WindowsNamed("Default  -  ").size() == 1, 15000);
        }
        QVERIFY(!QFile::exists(data + "Default.cfg.yoVedu"));
        QVERIFY(QFile::exists(data + "Beijing.cfg.yoVedu"));
        QFile::remove(data + "Beijing.cfg.yoVedu");

        ::kill(pid_t(clock.processId()), SIGTERM);
        QVERIFY(clock.waitForFinished(15000));
        QCOMPARE(Fingerprint(path), before);
    }

  private:
    PulseServer pulse_;
};

QTEST_GUILESS_MAIN(TestAlarmEndToEnd)
#include "test_alarm_end_to_end.moc"
