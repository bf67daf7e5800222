// The clock on a desktop of two monitors side by side, on an X server of the
// test's own (Xvfb 2560x1024, split into two RandR monitors of 1280x1024) with
// openbox: the saved monitor's repair, a drag to the second monitor, and the
// second monitor taken away while the clock is on it.
#include <QtTest>
#include <memory>

#include "support/user_session.h"
#include "window/clock_pointer.h"

using namespace clock_pointer;

namespace {

bool Runs(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
}

bool AddSecondMonitor() {
    return Runs("xrandr", {"--setmonitor", "M2", "1280/340x1024/270+1280+0", "none"});
}

}  // namespace

class TestClockMonitors : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", "2560x1024x24",
                               "-nolisten", "tcp"});
        QVERIFY(server_.waitForReadyRead(20000));
        const QString display = ":" + QString::fromLatin1(server_.readLine()).trimmed();
        // Everything from here on (xdotool, xrandr, the clocks, our own
        // connections) works on that server.
        qputenv("DISPLAY", display.toLatin1());
        manager_.start("openbox", {"--sm-disable"});
        QVERIFY(QTest::qWaitFor(
            [] {
                QProcess xprop;
                xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
                xprop.waitForFinished();
                return xprop.readAll().contains("window id");
            },
            20000));
        QVERIFY(Runs("xrandr", {"--setmonitor", "M1", "1280/340x1024/270+0+0", "screen"}));
        QVERIFY(AddSecondMonitor());
        windows_ = std::make_unique<X11ClockWindows>();
        x11_ = std::make_unique<x11_test::ForeignWindow>();
        QVERIFY(windows_->IsConnected());
    }
    void cleanupTestCase() {
        x11_.reset();
        windows_.reset();
        for (QProcess* process : {&manager_, &server_}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

    // A saved MonitorID of 2 with two monitors: the first monitor's work-area
    // corner and MonitorID 0, stored at once.
    void savedMonitorThatIsGone() {
        UserSession session;
        session.Plant("Quito", "MonitorID=2 Left=30000 Top=3000");
        ClockProcess clock({"Quito"}, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(*windows_, Caption("Quito"));
        QVERIFY(window != 0);
        QTRY_COMPARE(WindowOrigin(window), QPoint(0, 0));
        QTRY_COMPARE(session.Setting("Quito", "MonitorID").AsNumber(), 0);
        QCOMPARE(session.Setting("Quito", "Left").AsNumber(), 0);
        QCOMPARE(session.Setting("Quito", "Top").AsNumber(), 0);
    }

    // Where the desktop publishes a work area per monitor, the clock keeps to its
    // own monitor's: here a panel at the top of the second monitor only.
    void workAreaOfItsOwnMonitor() {
        QVERIFY(Runs("xprop", {"-root", "-f", "_GTK_WORKAREAS_D0", "32c", "-set",
                               "_GTK_WORKAREAS_D0", "0, 0, 1280, 1024, 1280, 40, 1280, 984"}));
        UserSession session;
        session.Plant("Accra", "MonitorID=1 Left=19500 Top=0");
        ClockProcess clock({"Accra"}, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(*windows_, Caption("Accra"));
        QVERIFY(Runs("xprop", {"-root", "-remove", "_GTK_WORKAREAS_D0"}));
        QVERIFY(window != 0);
        QTRY_COMPARE(WindowOrigin(window), QPoint(1300, 40));
        QTRY_COMPARE(session.Setting("Accra", "Top").AsNumber(), 600);
        QCOMPARE(session.Setting("Accra", "MonitorID").AsNumber(), 1);
    }

    // Dragged to the second monitor, the clock belongs to it; when that monitor
    // goes, the clock comes back to the first one's corner.
    void dragToTheSecondMonitorThenRemoveIt() {
        UserSession session;
        session.Plant("Nairobi", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Nairobi"}, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(*windows_, Caption("Nairobi"));
        QVERIFY(window != 0);
        QTRY_COMPARE(WindowOrigin(window), QPoint(100, 100));

        QVERIFY(DragMoveButton(*x11_, window, QPoint(1800, 500)));
        QTRY_COMPARE(session.Setting("Nairobi", "MonitorID").AsNumber(), 1);
        // The monitor is stored as the clock crosses onto it, the place once the move ends.
        QTRY_COMPARE(session.Setting("Nairobi", "Left").AsNumber(), (1800 - kMove.x()) * 15);

        QVERIFY(Runs("xrandr", {"--delmonitor", "M2"}));
        QTRY_COMPARE(WindowOrigin(window), QPoint(0, 0));
        QTRY_COMPARE(session.Setting("Nairobi", "MonitorID").AsNumber(), 0);
        QCOMPARE(session.Setting("Nairobi", "Left").AsNumber(), 0);
        QCOMPARE(session.Setting("Nairobi", "Top").AsNumber(), 0);
        QVERIFY(clock.Running());
        QVERIFY(AddSecondMonitor());
    }

  private:
    QProcess server_;
    QProcess manager_;
    std::unique_ptr<X11ClockWindows> windows_;
    std::unique_ptr<x11_test::ForeignWindow> x11_;
};

QTEST_GUILESS_MAIN(TestClockMonitors)
#include "test_clock_monitors.moc"
