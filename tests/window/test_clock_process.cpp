#include <unistd.h>

#include <QColor>
#include <QFileInfo>
#include <memory>

#include "common/product_links.h"
#include "platform/x11_test_client.h"
#include "support/clock_process.h"
#include "support/test_server.h"
#include "support/user_session.h"

namespace {

// _NET_WM_ICON holds the emblem: at 128 pixels, a red hand on the black square.
bool ShowsTheEmblem(const QList<std::uint32_t>& icons) {
    for (qsizetype at = 0; at + 2 <= icons.size();) {
        const qsizetype width = icons[at], height = icons[at + 1];
        const qsizetype pixels = at + 2;
        if (width == 128 && height == 128 && pixels + 128 * 128 <= icons.size()) {
            const QColor hand = QColor::fromRgba(icons[pixels + 53 * 128 + 83]);
            const QColor square = QColor::fromRgba(icons[pixels + 100 * 128 + 64]);
            return hand.red() > 200 && hand.green() < 60 && qGray(square.rgb()) < 30;
        }
        at = pixels + width * height;
    }
    return false;
}

}  // namespace

// The clock program as other programs and the session see it: its window, the
// one clock per name, its ends.
class TestClockProcess : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(windows_.IsConnected());
        QVERIFY2(QFileInfo(qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock").isExecutable(),
                 "QUORV_BUILD_DIR names no build with quorv-clock");
    }

    void firstStartShowsTheClockAndWritesTheInstallRecord() {
        UserSession session;
        {
            ClockProcess clock({"Beijing"}, session.Environment());
            QVERIFY(clock.Started());
            const WindowHandle window = WaitForWindow("Beijing");
            QVERIFY(window != 0);
            QCOMPARE(x11_.Property(window, "WM_CLASS"),
                     QByteArray("quorv-clock\0ThunderRT6FormDC\0", 29));
            // Docks find the launcher, its name and icon from these.
            const QByteArray id = QString::fromUtf16(kApplicationId).toUtf8();
            QCOMPARE(x11_.Property(window, "_KDE_NET_WM_DESKTOP_FILE"), id);
            QCOMPARE(x11_.Property(window, "_GTK_APPLICATION_ID"), id);
            QVERIFY(ShowsTheEmblem(x11_.Items(window, "_NET_WM_ICON")));
            // The window manager rewrites the states while it takes the window on.
            if (!test_server::OnXwayland()) {
                const auto states = [&] { return x11_.Items(window, "_NET_WM_STATE"); };
                QTRY_VERIFY(states().contains(x11_.Atom("_NET_WM_STATE_SKIP_TASKBAR")));
                QTRY_VERIFY(states().contains(x11_.Atom("_NET_WM_STATE_SKIP_PAGER")));
                QTRY_COMPARE(x11_.Items(window, "_NET_WM_DESKTOP"),
                             QList<std::uint32_t>{0xFFFFFFFFu});
            }

            QTRY_COMPARE(session.Opened(), QStringList{QString::fromUtf16(kFaqPageAddress)});
            const QString system = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\System";
            const QString program =
                QFileInfo(qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock")
                    .canonicalFilePath();
            QCOMPARE(session.Raw(system, "APP_PATH"), (RawValue{REG_SZ, program.toUtf8()}));
            QCOMPARE(session.Raw(system, "APP_BUILD"), (RawValue{REG_SZ, "68"}));
            QCOMPARE(session.Raw(system, "APP_VER"), (RawValue{REG_SZ, "1.3.68"}));
            QCOMPARE(session.Raw(system, "First_Run")->type, std::uint32_t(REG_DWORD));
            QCOMPARE(session.Read(system, "First_Run").AsNumber(), 1);
            QVERIFY(QFile::exists(session.DataFolder() + "alarm.wav"));

            // Closed from outside, as a window manager or another clock closes it.
            QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
            QVERIFY(clock.EndsWith(0));
            QCOMPARE(session.Read("HKEY_CURRENT_USER\\Software\\Quorv Clock\\Beijing", "Enable")
                         .AsNumber(),
                     1);
            QTRY_VERIFY(clock.LeftNothing());
        }
        // The page was offered once: later starts do not offer it again.
        ClockProcess later({"Tokyo"}, session.Environment());
        QVERIFY(later.Started());
        const WindowHandle window = WaitForWindow("Tokyo");
        QVERIFY(window != 0);
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(later.EndsWith(0));
        QCOMPARE(session.Opened().size(), 1);
        if (test_server::OnXwayland()) {
            QSKIP(
                "all but the window's states: Weston rewrites _NET_WM_STATE to the few it "
                "knows and sets no _NET_WM_DESKTOP");
        }
    }

    // The same clock, however its name is spelt, runs once: a second start
    // brings the running one to the front and ends by itself, writing nothing.
    void secondStartRaisesTheRunningClock_data() {
        QTest::addColumn<QString>("again");
        QTest::newRow("blanks around") << "  Beijing ";
        QTest::newRow("other letter case") << "beijing";
        QTest::newRow("upper case, blank") << "BEIJING ";
    }
    void secondStartRaisesTheRunningClock() {
        QFETCH(QString, again);
        UserSession session;
        ClockProcess first({"Beijing"}, session.Environment());
        QVERIFY(first.Started());
        const WindowHandle window = WaitForWindow("Beijing");
        QVERIFY(window != 0);

        // Weston keeps no _NET_CLIENT_LIST and takes no activation from clients.
        const bool activates = !test_server::OnXwayland();
        x11_test::ForeignWindow other;
        if (activates) {
            other.Map();
            QTRY_VERIFY(other.Managed());
            QVERIFY(windows_.BringToFront(other.Id()));
            QTRY_COMPARE(x11_.ActiveWindow(), other.Id());
        }
        QVERIFY(QFile::remove(session.DataFolder() + "alarm.wav"));

        ClockProcess second({again}, session.Environment());
        QVERIFY(second.Started());
        QVERIFY(second.EndsWith(0));
        QCOMPARE(second.Output(), QByteArray());
        if (activates) {
            QTRY_COMPARE(x11_.ActiveWindow(), window);
        }
        QVERIFY(first.Running());
        QCOMPARE(windows_.FindWindows(kClockClass, Caption("Beijing")).size(), 1);
        QVERIFY(!QFile::exists(session.DataFolder() + "alarm.wav"));
        QVERIFY(second.LeftNothing());
        if (!activates) {
            QSKIP(
                "all but the raise: Weston keeps no client list and takes no activation "
                "requests from clients");
        }
    }

    // Every argument is part of the name, Qt's own options too, quotes and all.
    void argumentsAreTheName_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::newRow("-name") << QStringList{"-name", "X"} << "-name X";
        QTest::newRow("-title") << QStringList{"-title", "T"} << "-title T";
        QTest::newRow("-style, -geometry") << QStringList{"-style", "fusion", "-geometry", "10x10"}
                                           << "-style fusion -geometry 10x10";
        QTest::newRow("quotes") << QStringList{"\"New York\""} << "\"New York\"";
        QTest::newRow("several, blanks kept") << QStringList{" New ", " York "} << "New   York";
        QTest::newRow("none") << QStringList{} << "Default";
    }
    void argumentsAreTheName() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        UserSession session;
        ClockProcess clock(arguments, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(name);
        QVERIFY(window != 0);
        QCOMPARE(QString::fromUtf8(x11_.Property(window, "_NET_WM_NAME")), Caption(name));
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(clock.EndsWith(0));
    }

    // Also where the runtime folder is open to others: the lock is then taken in
    // a private folder elsewhere, not skipped.
    void simultaneousStartsEndWithOneClock_data() {
        QTest::addColumn<bool>("openRuntimeFolder");
        QTest::newRow("private runtime folder") << false;
        QTest::newRow("runtime folder open to others") << true;
    }
    void simultaneousStartsEndWithOneClock() {
        QFETCH(bool, openRuntimeFolder);
        UserSession session;
        // Its own name: the folder elsewhere is the user's, shared with other tests,
        // this one on another server among them.
        const QString name =
            openRuntimeFolder ? "Paris open runtime " + QString::number(getpid()) : "Paris";
        if (openRuntimeFolder) {
            const QString folder = session.RuntimeFolder() + "/quorv-clock";
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther));
        }
        std::vector<std::unique_ptr<ClockProcess>> clocks;
        for (int i = 0; i < 5; ++i) {
            clocks.push_back(std::make_unique<ClockProcess>(
                QStringList{i % 2 ? name.toLower() : name}, session.Environment()));
        }
        for (auto& clock : clocks) {
            QVERIFY(clock->Started());
        }
        const WindowHandle window = WaitForWindow(name);
        QVERIFY(window != 0);
        int ended = 0;
        for (auto& clock : clocks) {
            if (clock->EndsWith(0, 8000)) {
                ++ended;
            }
        }
        QCOMPARE(ended, 4);
        QCOMPARE(windows_.FindWindows(kClockClass, Caption(name)).size(), 1);
    }

    // The end of the session, a closed terminal, Ctrl+C: the clock saves and ends.
    void endsAndSavesOnSignals_data() {
        QTest::addColumn<int>("signo");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void endsAndSavesOnSignals() {
        QFETCH(int, signo);
        UserSession session;
        ClockProcess clock({"Lisbon"}, session.Environment());
        QVERIFY(clock.Started());
        QVERIFY(WaitForWindow("Lisbon") != 0);
        const QString key = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\Lisbon";
        QVERIFY(session.Read(key, "Enable").IsEmpty());
        clock.Signal(signo);
        QVERIFY(clock.EndsWith(0));
        QCOMPARE(session.Read(key, "Enable").AsNumber(), 1);
        QCOMPARE(windows_.FindWindow(kClockClass, Caption("Lisbon")), 0u);
        QTRY_VERIFY(clock.LeftNothing());
    }

    // Another program destroys the clock's window: the clock ends as if closed,
    // saving, and lets the next start show it again.
    void windowDestroyedEndsTheClockAsAClose() {
        UserSession session;
        ClockProcess clock({"Oslo"}, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow("Oslo");
        QVERIFY(window != 0);
        QCOMPARE(QProcess::execute("xdotool", {"windowclose", QString::number(window)}), 0);
        QVERIFY(clock.EndsWith(0));
        QCOMPARE(
            session.Read("HKEY_CURRENT_USER\\Software\\Quorv Clock\\Oslo", "Enable").AsNumber(), 1);
        QTRY_VERIFY(clock.LeftNothing());

        ClockProcess again({"Oslo"}, session.Environment());
        QVERIFY(again.Started());
        const WindowHandle shown = WaitForWindow("Oslo");
        QVERIFY(shown != 0);
        QVERIFY(windows_.CloseAndWait(shown, std::chrono::seconds(10)));
        QVERIFY(again.EndsWith(0));
    }

    // The session ends by stopping the X server under the clock: it ends with
    // status 1, and its record is saved (a radius out of range back as the default).
    void displayGoneSavesTheRecord() {
        UserSession session;
        const QString key = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\Rome";
        session.Write(key, "ClockRadius", 5000);
        PrivateDisplay display;
        QVERIFY(!display.Name().isEmpty());
        ClockProcess clock({"Rome"}, session.Environment({}, display.Name()));
        QVERIFY(clock.Started());
        {
            X11ClockWindows there(display.Name());
            QVERIFY(::WaitForWindow(there, Caption("Rome")) != 0);
        }
        display.Stop();
        QVERIFY(clock.EndsWith(1));
        QCOMPARE(session.Read(key, "ClockRadius").AsNumber(), 48);
        QCOMPARE(session.Read(key, "Enable").AsNumber(), 1);
        QTRY_VERIFY(clock.LeftNothing());
    }

    // The lock is the user's, the window lookup one display's: a start on another
    // display says where the clock runs, on standard error and in a message box.
    // Ended while it says so (the session's end), it writes nothing.
    void startOnAnotherDisplaySaysWhereItRuns_data() {
        QTest::addColumn<bool>("answered");
        QTest::newRow("message answered") << true;
        QTest::newRow("ended by a signal") << false;
    }
    void startOnAnotherDisplaySaysWhereItRuns() {
        QFETCH(bool, answered);
        UserSession session;
        const QString key = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\Quito";
        session.Write(key, "ClockRadius", 60);
        ClockProcess first({"Quito"}, session.Environment());
        QVERIFY(first.Started());
        const WindowHandle window = WaitForWindow("Quito");
        QVERIFY(window != 0);

        PrivateDisplay display;
        QVERIFY(!display.Name().isEmpty());
        ClockProcess second({"quito"}, session.Environment({}, display.Name()));
        QVERIFY(second.Started());
        X11ClockWindows there(display.Name());
        const WindowHandle box = ::WaitForWindow(there, "Quorv Clock");
        QVERIFY(box != 0);
        QVERIFY2(second.Output().contains("The clock \"quito\" already runs on display " +
                                          qgetenv("DISPLAY")),
                 "no word of where it runs");
        if (answered) {
            QVERIFY(there.CloseAndWait(box, std::chrono::seconds(10)));
            QVERIFY(second.EndsWith(1));
        } else {
            session.Write(key, "ClockRadius", 70);  // as the running clock saves it
            second.Signal(SIGTERM);
            QVERIFY(second.EndsWith(1));
            QCOMPARE(session.Read(key, "ClockRadius").AsNumber(), 70);
        }
        QVERIFY(first.Running());
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(first.EndsWith(0));
    }

    void withoutADisplayNothingIsWritten_data() {
        QTest::addColumn<QString>("display");  // empty: unset
        QTest::newRow("unset") << "";
        QTest::newRow("no such display") << ":4095";
    }
    void withoutADisplayNothingIsWritten() {
        QFETCH(QString, display);
        UserSession session;
        QProcessEnvironment env = session.Environment();
        env.remove("DISPLAY");
        if (!display.isEmpty()) {
            env.insert("DISPLAY", display);
        }
        QProcess clock;
        clock.setProcessEnvironment(env);
        clock.start(qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock", {"Beijing"});
        QVERIFY(clock.waitForFinished(kClockStartTimeoutMs));
        QCOMPARE(clock.exitStatus(), QProcess::NormalExit);
        QCOMPARE(clock.exitCode(), 1);
        QVERIFY(clock.readAllStandardError().startsWith("Load GDI+ Error!\n"));
        QCOMPARE(QDir(session.ConfigFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{});
        QVERIFY(!QFileInfo::exists(session.DataFolder()));
        QCOMPARE(session.Opened(), QStringList{});
    }

  private:
    WindowHandle WaitForWindow(const QString& name) {
        return ::WaitForWindow(windows_, Caption(name));
    }

    X11ClockWindows windows_;
    x11_test::ForeignWindow x11_;  // also reads what others see of any window
};

QTEST_GUILESS_MAIN(TestClockProcess)
#include "test_clock_process.moc"
