/*
 * Starts the built clock as a child process for each row and watches it from outside: windows and
 * pixels through the X server, saved settings through the SQLite store, leftover processes through
 * /proc. A row writes the alarm file first, then starts the clock, waits for its window, new
 * frames and a notice, and at last sends SIGTERM and checks the exit. The X connections and the
 * sound server are shared by the rows; the bus, the process and the mark in its environment belong
 * to one row. XDG_DATA_HOME and QUORV_BUILD_DIR must be set.
 */
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QUuid>
#include <cerrno>
#include <cstdlib>

#include "alarms/alarm_fixture.h"
#include "platform/dbus_mock.h"
#include "platform/linux/sqlite_store.h"
#include "platform/pulse_server.h"
#include "platform/x11/x11_clock_windows.h"
#include "settings/registry.h"
#include "support/clock_process.h"

namespace {

// The window's pixels as the server holds them: they change when a frame is presented.
QByteArray WindowPixels(xcb_connection_t* x, WindowHandle window) {
    // The image request needs the window's size, so the geometry comes first. Either reply is null
    // on an error, for example for a window not yet viewable; the result is then empty and callers
    // poll until it is not.
    auto* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, xcb_window_t(window)), nullptr);
    if (geometry == nullptr) {
        return {};
    }
    auto* image =
        xcb_get_image_reply(x,
                            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(window), 0, 0,
                                          geometry->width, geometry->height, 0xFFFFFFFFu),
                            nullptr);
    std::free(geometry);
    QByteArray pixels;
    if (image != nullptr) {
        // Copies the pixels, which lie inside the reply that is freed below.
        pixels = QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image)),
                            xcb_get_image_data_length(image));
    }
    std::free(image);
    return pixels;
}

// Processes named `name` whose environment carries `mark`.
int ProcessesMarked(const QByteArray& name, const QByteArray& mark) {
    int found = 0;
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile comm("/proc/" + pid + "/comm"), environ("/proc/" + pid + "/environ");
        // comm ends with a newline, hence the trim, and the kernel cuts it at 15 characters, so
        // longer names would not match. A process that has ended since the listing, or whose
        // environment may not be read, fails to open and is skipped.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name &&
            environ.open(QIODevice::ReadOnly) && environ.readAll().contains(mark)) {
            ++found;
        }
    }
    return found;
}

}  // namespace

// The real program with buses that do not answer (stopped with SIGSTOP, as a
// hung bus daemon behaves) or not there at all: the window comes at once, the
// face keeps presenting, an alarm of the minute rings, SIGTERM ends the clock
// with its save, and no bus is launched for it.
class TestUnansweringBuses : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(windows_.IsConnected());
        x_ = xcb_connect(nullptr, nullptr);
        // xcb_connect returns a connection object even when it fails, so the error has to be asked
        // for.
        QVERIFY(!xcb_connection_has_error(x_));
        QVERIFY(pulse_.Start());
    }
    void cleanupTestCase() {
        if (x_ != nullptr) {
            xcb_disconnect(x_);
        }
    }

    void clockGoesOn_data() {
        QTest::addColumn<QString>("bus");
        QTest::addColumn<QString>("name");
        QTest::newRow("system bus stopped") << "system"
                                            << "Harbin";
        QTest::newRow("session bus stopped") << "session"
                                             << "Lhasa";
        QTest::newRow("no session bus") << "none"
                                        << "Urumqi";
    }
    void clockGoesOn() {
        QFETCH(QString, bus);
        QFETCH(QString, name);
        QTemporaryDir dir;
        PrivateBus stopped;
        QVERIFY(stopped.Start(dir, "bus", nullptr));
        // Stopped only once it is up: a stopped daemon's listening socket still takes connections
        // in the kernel, but nothing answers them.
        stopped.Signal(SIGSTOP);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        // The alarm times below are worked out in UTC, so the clock has to run in UTC as well.
        env.insert("TZ", "UTC");
        // The random part keeps processes of other rows and runs out of the count. A UUID contains
        // no '=', so the split below gives exactly name and value.
        const QByteArray mark = "QUORV_TEST_MARK=" + QUuid::createUuid().toByteArray();
        env.insert(QString::fromLatin1(mark.split('=').first()),
                   QString::fromLatin1(mark.split('=').last()));
        if (bus == "system") {
            env.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromUtf8(stopped.Address()));
        } else if (bus == "session") {
            env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(stopped.Address()));
        } else {
            env.insert("DBUS_SESSION_BUS_ADDRESS", "");
        }
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + "/QuorvSoft/Quorv Clock/";
        QVERIFY(QDir().mkpath(data));
        // Notices for this minute and the next: an alarm rings in the first tick
        // of its minute, also the first tick of a clock started within it.
        const QTime now = QDateTime::currentDateTimeUtc().time();
        QStringList notices;
        QByteArray records;
        for (int ahead = 0; ahead < 2; ++ahead) {
            // Dropping the seconds gives the start of the minute. addSecs wraps at midnight, so
            // 23:59 is followed by 00:00.
            const QTime minute = QTime(now.hour(), now.minute()).addSecs(60 * ahead);
            RecordFixture notice;
            // Alarm times are fractions of a day: 06:30 is 390 / 1440, about 0.2708.
            notice.Time = (minute.hour() * 60 + minute.minute()) / 1440.0;
            records += notice.Bytes();
            notices << "时钟名称： " + name + "  -  定时： " + minute.toString("hh:mm AP");
        }
        QFile alarms(data + name + ".cfg");
        QVERIFY(alarms.open(QIODevice::WriteOnly));
        alarms.write(records);
        // Closing flushes the records, which must be on disk before the clock starts.
        alarms.close();
        const QString key = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\" + name;

        QProcess clock;
        clock.setProcessEnvironment(env);
        clock.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs in the child before the program is loaded. The group's id becomes the child's
        // process id, so a signal to -group also reaches processes the clock starts.
        clock.setChildProcessModifier([] { setpgid(0, 0); });
        QElapsedTimer sinceStart;
        sinceStart.start();
        clock.start(qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock", {name});
        QVERIFY(clock.waitForStarted());
        const pid_t group = pid_t(clock.processId());
        // Ends the whole group when a check fails and returns early. It is declared after `clock`,
        // so it runs before the QProcess is destroyed.
        const auto end = qScopeGuard([&] {
            ::kill(-group, SIGKILL);
            clock.waitForFinished();
        });
        WindowHandle window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = windows_.FindWindow(kClockClass, Caption(name))) != 0,
                                 5000);
        // The wait above allows 5 seconds and the limit is checked here, so a slow start reports
        // its measured time.
        QVERIFY2(sinceStart.elapsed() < 2000, qPrintable(QString::number(sinceStart.elapsed())));

        QByteArray first;  // once the window is mapped
        QTRY_VERIFY(!(first = WindowPixels(x_, window)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(WindowPixels(x_, window) != first, 3000);
        // Either minute counts: a clock started at 10:15:59 may have its first tick in 10:16.
        QTRY_VERIFY_WITH_TIMEOUT(windows_.FindWindows(kClockClass, notices[0]).size() +
                                         windows_.FindWindows(kClockClass, notices[1]).size() ==
                                     1,
                                 10000);
        // Taken once the notice is open, to show that the face goes on presenting beside it.
        const QByteArray later = WindowPixels(x_, window);
        QTRY_VERIFY_WITH_TIMEOUT(WindowPixels(x_, window) != later, 3000);

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(group, SIGTERM);
        QVERIFY(clock.waitForFinished(5000));
        QVERIFY2(sinceSignal.elapsed() < 1000, qPrintable(QString::number(sinceSignal.elapsed())));
        // A process killed by SIGTERM itself would report CrashExit; a normal exit means the clock
        // handled the signal.
        QCOMPARE(clock.exitStatus(), QProcess::NormalExit);
        QCOMPARE(clock.exitCode(), 0);
        QCOMPARE(Stored(key, "Enable"), 1);
        // Signal 0 only asks whether the group has a process left; ESRCH means none.
        QTRY_VERIFY(::kill(-group, 0) != 0 && errno == ESRCH);
        // A daemon can leave the process group, but it still carries the mark in the environment
        // it inherited.
        QCOMPARE(ProcessesMarked("dbus-launch", mark), 0);
        QCOMPARE(ProcessesMarked("dbus-daemon", mark), 0);
    }

  private:
    static std::int32_t Stored(const QString& key, const QString& value) {
        SqliteStore store(DefaultRegistryFile());
        return Registry(store).ReadRegValue(key, value).AsNumber();
    }

    X11ClockWindows windows_;
    xcb_connection_t* x_ = nullptr;
    PulseServer pulse_;
};

QTEST_GUILESS_MAIN(TestUnansweringBuses)
#include "test_unanswering_buses.moc"
