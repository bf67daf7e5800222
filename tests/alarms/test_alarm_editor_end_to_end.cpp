// A new user's alarms, set through the clock's own windows only: the real
// program under Xvfb and openbox, driven by xdotool as a mouse and keyboard. Its
// time (libfaketime, in a UTC zone) starts before 07:30 and is set a few seconds
// before each alarm's minute once the alarm is stored.
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

#include "alarms/alarm_file.h"
#include "platform/pulse_server.h"
#include "support/clock_process.h"
#include "support/user_session.h"

namespace {

const QString kFakeTime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// The clock's time from now on, at real speed: `hhmmss` on the day of the test,
// as an offset to the real time that libfaketime reads again within a second.
bool SetClockTime(const QString& file, const QString& hhmmss) {
    QDateTime at = QDateTime::fromString("2026-03-10 " + hhmmss, "yyyy-MM-dd HH:mm:ss");
    at.setTimeSpec(Qt::UTC);
    const qint64 offset = QDateTime::currentDateTimeUtc().secsTo(at);
    QFile rc(file);
    return at.isValid() && rc.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           rc.write(QByteArray(offset < 0 ? "" : "+") + QByteArray::number(offset) + '\n') > 0;
}

QStringList Shown(const QStringList& match) {
    return QString::fromUtf8(Xdotool(QStringList{"search", "--onlyvisible"} + match))
        .split('\n', Qt::SkipEmptyParts);
}

// The one shown window whose title matches; empty while there is none or several.
QString Window(const QString& title) {
    const QStringList found = Shown({"--name", title});
    return found.size() == 1 ? found.constFirst() : QString();
}

// Every window the clock shows, its pop-up menu too, has the clock's class.
int ClockWindowsShown() {
    return int(Shown({"--class", kClockClass}).size());
}

QString Title(const QString& window) {
    return QString::fromUtf8(Xdotool({"getwindowname", window})).trimmed();
}

QSize WindowSize(const QString& window) {
    int width = 0;
    int height = 0;
    for (const QString& line :
         QString::fromUtf8(Xdotool({"getwindowgeometry", "--shell", window})).split('\n')) {
        if (line.startsWith("WIDTH=")) {
            width = line.mid(6).toInt();
        } else if (line.startsWith("HEIGHT=")) {
            height = line.mid(7).toInt();
        }
    }
    return {width, height};
}

// The pointer to a place in the window, then these clicks (1 left, 3 right, 5 wheel down).
void ClickAt(const QString& window, int x, int y, const QString& button = "1", int times = 1) {
    Xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click",
             "--repeat", QString::number(times), "--delay", "30", button});
}

QString ShotDir() {
    return qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
}

void Shoot(const QString& name) {
    if (!ShotDir().isEmpty()) {
        QTest::qWait(200);  // the window manager's frame drawn
        QProcess::execute("import", {"-window", "root", QDir(ShotDir()).filePath(name + ".png")});
    }
}

// Places on the alarm page, in the dialog's window: the page lies at 20, 42.
constexpr int kPageX = 20;
constexpr int kPageY = 42;
struct Place {
    int x;
    int y;
};
constexpr Place kHour{kPageX + 170, kPageY + 30};
constexpr Place kMinute{kPageX + 300, kPageY + 30};
constexpr Place kAction{kPageX + 235, kPageY + 60};
constexpr Place kNote{kPageX + 150, kPageY + 120};
constexpr Place kSound{kPageX + 190, kPageY + 171};
constexpr Place kAdd{kPageX + 304, kPageY + 201};

std::int32_t StoredCount(const QString& file) {
    AlarmTable table{};
    std::int32_t count = 0;
    return LoadAlarms(file, table, count) ? count : -1;
}

}  // namespace

class TestAlarmEditorEndToEnd : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(pulse_.Start()); }

    void alarmsSetThroughTheClocksOwnWindows() {
        if (!QFile::exists(kFakeTime)) {
            QSKIP("libfaketime is not installed");
        }
        UserSession session;
        QTemporaryDir timeDir;
        const QString time = timeDir.filePath("faketime");
        // Time enough to set the first alarm before its minute, however busy the machine.
        QVERIFY(SetClockTime(time, "07:28:00"));
        QProcessEnvironment extra;
        extra.insert("LD_PRELOAD", kFakeTime);
        extra.insert("FAKETIME_TIMESTAMP_FILE", time);
        extra.insert("FAKETIME_CACHE_DURATION", "1");
        // Timers and waits on the real monotonic clock, which the time set above
        // would otherwise move.
        extra.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        extra.insert("TZ", "UTC");
        // The sound server of this test, whatever runtime folder the session has.
        extra.insert("PULSE_SERVER",
                     "unix:" + qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native");
        ClockProcess clock({"Default"}, session.Environment(extra));
        QVERIFY(clock.Started());
        QString face;
        QTRY_VERIFY_WITH_TIMEOUT(!(face = Window("^Quorv Clock \\{Default\\}$")).isEmpty(),
                                 kClockStartTimeoutMs);

        // The right button over the face, then the menu's mnemonic for "配置（&C）".
        const QSize size = WindowSize(face);
        QCOMPARE(ClockWindowsShown(), 1);
        ClickAt(face, size.width() / 2, size.height() / 2, "3");
        QTRY_COMPARE_WITH_TIMEOUT(ClockWindowsShown(), 2, kClockStartTimeoutMs);
        Xdotool({"key", "c"});
        QString dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = Window("^Quorv Clock 设置$")).isEmpty(), 10000);
        // The tab "闹钟"; the clicks and keys below reach the clock after it.
        ClickAt(dialog, 8 + 81 * 3 + 42, 10 + 14);

        // 07:30, a Chinese note of the 128 characters the box takes (kept whole: 224
        // bytes as the file stores it), a sound file typed into its box (kept: the
        // file is there).
        const QString note = QStringLiteral("起床了!").repeated(32);
        ClickAt(dialog, kHour.x, kHour.y, "5", 7);
        ClickAt(dialog, kMinute.x, kMinute.y, "5", 30);
        ClickAt(dialog, kNote.x, kNote.y);
        // Pasted: typed through a remapped key, a character can get lost on the way.
        QGuiApplication::clipboard()->setText(note);
        Xdotool({"key", "ctrl+v"});
        ClickAt(dialog, kSound.x, kSound.y);
        Xdotool({"key", "ctrl+a"});
        Xdotool({"type", session.DataFolder() + "alarm.wav"});
        ClickAt(dialog, kAdd.x, kAdd.y);
        const QString file = session.DataFolder() + "Default.cfg";
        QTRY_COMPARE_WITH_TIMEOUT(StoredCount(file), 1, kClockStartTimeoutMs);
        {
            AlarmTable table{};
            std::int32_t count = 0;
            QVERIFY(LoadAlarms(file, table, count));
            QCOMPARE(table[0].Note.trimmed(), note);
            QCOMPARE(table[0].Sound.trimmed(), session.DataFolder() + "alarm.wav");
            QCOMPARE(table[0].AlarmTime, 0.3125);
        }
        Shoot("alarm-page");

        // The notice at 07:30 with its sound; its button closes both.
        QVERIFY(SetClockTime(time, "07:29:56"));
        QString tip;
        QTRY_VERIFY_WITH_TIMEOUT(!(tip = Window("Default  -  ")).isEmpty(), 20000);
        QCOMPARE(Title(tip), QStringLiteral("时钟名称： Default  -  定时： 07:30 AM"));
        QTRY_VERIFY_WITH_TIMEOUT(PulseServer::Streams() == 1, kClockStartTimeoutMs);
        Shoot("alarm-notice");
        ClickAt(tip, 220, 256);
        QTRY_VERIFY_WITH_TIMEOUT(Window("Default  -  ").isEmpty(), kClockStartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(PulseServer::Streams(), 0, kClockStartTimeoutMs);

        // A lock alarm at 07:31: its countdown, cancelled by the same button.
        ClickAt(dialog, kAction.x, kAction.y, "5", 3);
        ClickAt(dialog, kMinute.x, kMinute.y, "5", 1);
        ClickAt(dialog, kAdd.x, kAdd.y);
        QTRY_COMPARE_WITH_TIMEOUT(StoredCount(file), 2, kClockStartTimeoutMs);
        QVERIFY(SetClockTime(time, "07:30:56"));
        QTRY_VERIFY_WITH_TIMEOUT(!(tip = Window("Default  -  ")).isEmpty(), 20000);
        QCOMPARE(Title(tip), QStringLiteral("时钟名称： Default  -  定时： 07:31 AM"));
        if (!ShotDir().isEmpty()) {
            QTest::qWait(1500);  // the countdown's first tick, for the picture only
        }
        Shoot("alarm-countdown");
        ClickAt(tip, 220, 256);
        QTRY_VERIFY_WITH_TIMEOUT(Window("Default  -  ").isEmpty(), kClockStartTimeoutMs);
        QVERIFY(clock.Running());
    }

  private:
    PulseServer pulse_;
};

QTEST_MAIN(TestAlarmEditorEndToEnd)
#include "test_alarm_editor_end_to_end.moc"
