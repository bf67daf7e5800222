#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#include "app/product_links.h"
#include "platform/linux/sqlite_store.h"
#include "platform/x11/x11_clock_windows.h"
#include "platform/x11_test_client.h"
#include "settings/registry.h"

namespace {

const QString kClass = "ThunderRT6FormDC";
constexpr int kStartTimeoutMs = 15000;

QString Caption(const QString& name) {
    return "Quorv Clock {" + name + "}";
}

// One user's session: home, XDG folders and the log of what xdg-open was given.
class UserSession {
  public:
    UserSession() {
        for (const char* folder : {"home", "config", "data", "runtime"}) {
            QDir(root_.path()).mkdir(folder);
        }
        QFile::setPermissions(root_.filePath("runtime"), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root_.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        env.insert("XDG_DATA_HOME", root_.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
        env.insert("QUORV_XDG_OPEN_LOG", root_.filePath("xdg-open.log"));
        env.insert("PATH", qEnvironmentVariable("QUORV_SOURCE_DIR") +
                               "/tests/support/bin:" + env.value("PATH"));
        env.remove("QT_QPA_PLATFORM");
        return env;
    }
    QString DataFolder() const { return root_.filePath("data/QuorvSoft/Quorv Clock/"); }
    QString ConfigFolder() const { return root_.filePath("config"); }
    QStringList Opened() const {
        QFile log(root_.filePath("xdg-open.log"));
        return log.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    RegValue Read(const QString& key, const QString& name) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        return Registry(store).ReadRegValue(key, name);
    }
    void Write(const QString& key, const QString& name, int number) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        Registry(store).WriteRegValue(key, name, QString::number(number), REG_DWORD);
    }
    std::optional<RawValue> Raw(const QString& key, const QString& name) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        return store.GetValue(ParseRegistryPath(key).keyPath, name);
    }

  private:
    QTemporaryDir root_;
};

// An X server of the test's own, beside the test environment's, that a test may
// stop under a clock.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        server_.setChildProcessModifier([] { setpgid(0, 0); });
        server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"});
        const QDeadlineTimer deadline(kStartTimeoutMs);
        while (!server_.canReadLine() && !deadline.hasExpired() &&
               server_.state() != QProcess::NotRunning) {
            server_.waitForReadyRead(100);
        }
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) {
            name_ = ":" + number;
        }
    }
    ~PrivateDisplay() { Stop(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    QByteArray Name() const { return name_; }
    void Stop() {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

  private:
    QProcess server_;
    QByteArray name_;
};

// The real program, in a process group of its own so that it and anything it
// starts can be found and ended.
class Clock {
  public:
    Clock(const UserSession& session, const QStringList& arguments,
          const QByteArray& display = {}) {
        QProcessEnvironment env = session.Environment();
        if (!display.isEmpty()) {
            env.insert("DISPLAY", QString::fromLatin1(display));
        }
        process_.setProcessEnvironment(env);
        process_.setChildProcessModifier([] { setpgid(0, 0); });
        process_.start(qEnvironmentVariable("QUORV_BUILD_DIR") + "/quorv-clock", arguments);
    }
    ~Clock() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
        }
        process_.waitForFinished(5000);
    }
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    bool Started() {
        if (!process_.waitForStarted()) {
            return false;
        }
        pid_ = static_cast<pid_t>(process_.processId());
        return true;
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Ended by itself with this status, not by a signal.
    bool EndsWith(int status, int timeoutMs = kStartTimeoutMs) {
        return process_.waitForFinished(timeoutMs) &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == status;
    }
    // Nothing of the clock's process group is left.
    bool LeftNothing() const { return pid_ > 0 && kill(-pid_, 0) != 0 && errno == ESRCH; }
    void Signal(int signo) const { kill(pid_, signo); }
    QByteArray Output() {
        return process_.readAllStandardOutput() + process_.readAllStandardError();
    }

  private:
    QProcess process_;
    pid_t pid_ = 0;
};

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
            Clock clock(session, {"Beijing"});
            QVERIFY(clock.Started());
            const WindowHandle window = WaitForWindow("Beijing");
            QVERIFY(window != 0);
            QCOMPARE(x11_.Property(window, "WM_CLASS"),
                     QByteArray("quorv-clock\0ThunderRT6FormDC\0", 29));
            const QList<std::uint32_t> states = x11_.Items(window, "_NET_WM_STATE");
            QVERIFY(states.contains(x11_.Atom("_NET_WM_STATE_SKIP_TASKBAR")));
            QVERIFY(states.contains(x11_.Atom("_NET_WM_STATE_SKIP_PAGER")));
            QCOMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{0xFFFFFFFFu});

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
        Clock later(session, {"Tokyo"});
        QVERIFY(later.Started());
        const WindowHandle window = WaitForWindow("Tokyo");
        QVERIFY(window != 0);
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(later.EndsWith(0));
        QCOMPARE(session.Opened().size(), 1);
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
        Clock first(session, {"Beijing"});
        QVERIFY(first.Started());
        const WindowHandle window = WaitForWindow("Beijing");
        QVERIFY(window != 0);

        x11_test::ForeignWindow other;
        other.Map();
        QTRY_VERIFY(other.Managed());
        QVERIFY(windows_.BringToFront(other.Id()));
        QTRY_COMPARE(x11_.ActiveWindow(), other.Id());
        QVERIFY(QFile::remove(session.DataFolder() + "alarm.wav"));

        Clock second(session, {again});
        QVERIFY(second.Started());
        QVERIFY(second.EndsWith(0));
        QCOMPARE(second.Output(), QByteArray());
        QTRY_COMPARE(x11_.ActiveWindow(), window);
        QVERIFY(first.Running());
        QCOMPARE(windows_.FindWindows(kClass, Caption("Beijing")).size(), 1);
        QVERIFY(!QFile::exists(session.DataFolder() + "alarm.wav"));
        QVERIFY(second.LeftNothing());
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
        Clock clock(session, arguments);
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(name);
        QVERIFY(window != 0);
        QCOMPARE(QString::fromUtf8(x11_.Property(window, "_NET_WM_NAME")), Caption(name));
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(clock.EndsWith(0));
    }

    void simultaneousStartsEndWithOneClock() {
        UserSession session;
        std::vector<std::unique_ptr<Clock>> clocks;
        for (int i = 0; i < 4; ++i) {
            clocks.push_back(
                std::make_unique<Clock>(session, QStringList{i % 2 ? "paris" : "Paris"}));
        }
        for (auto& clock : clocks) {
            QVERIFY(clock->Started());
        }
        const WindowHandle window = WaitForWindow("Paris");
        QVERIFY(window != 0);
        int ended = 0;
        for (auto& clock : clocks) {
            if (clock->EndsWith(0, 8000)) {
                ++ended;
            }
        }
        QCOMPARE(ended, 3);
        QCOMPARE(windows_.FindWindows(kClass, Caption("Paris")).size(), 1);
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
        Clock clock(session, {"Lisbon"});
        QVERIFY(clock.Started());
        QVERIFY(WaitForWindow("Lisbon") != 0);
        const QString key = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\Lisbon";
        QVERIFY(session.Read(key, "Enable").IsEmpty());
        clock.Signal(signo);
        QVERIFY(clock.EndsWith(0));
        QCOMPARE(session.Read(key, "Enable").AsNumber(), 1);
        QCOMPARE(windows_.FindWindow(kClass, Caption("Lisbon")), 0u);
        QTRY_VERIFY(clock.LeftNothing());
    }

    // Another program destroys the clock's window: the clock ends as if closed,
    // saving, and lets the next start show it again.
    void windowDestroyedEndsTheClockAsAClose() {
        UserSession session;
        Clock clock(session, {"Oslo"});
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow("Oslo");
        QVERIFY(window != 0);
        QCOMPARE(QProcess::execute("xdotool", {"windowclose", QString::number(window)}), 0);
        QVERIFY(clock.EndsWith(0));
        QCOMPARE(session.Read("HKEY_CURRENT_USER\\Software\\Quorv Clock\\Oslo", "Enable")
                     .AsNumber(),
                 1);
        QTRY_VERIFY(clock.LeftNothing());

        Clock again(session, {"Oslo"});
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
        Clock clock(session, {"Rome"}, display.Name());
        QVERIFY(clock.Started());
        {
            X11ClockWindows there(display.Name());
            QVERIFY(WaitForWindow("Rome", there) != 0);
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
        Clock first(session, {"Quito"});
        QVERIFY(first.Started());
        const WindowHandle window = WaitForWindow("Quito");
        QVERIFY(window != 0);

        PrivateDisplay display;
        QVERIFY(!display.Name().isEmpty());
        Clock second(session, {"quito"}, display.Name());
        QVERIFY(second.Started());
        X11ClockWindows there(display.Name());
        const WindowHandle box = WaitForWindow(QString(), there, "Quorv Clock");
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
        QVERIFY(clock.waitForFinished(kStartTimeoutMs));
        QCOMPARE(clock.exitStatus(), QProcess::NormalExit);
        QCOMPARE(clock.exitCode(), 1);
        QVERIFY(clock.readAllStandardError().startsWith("Load GDI+ Error!\n"));
        QCOMPARE(QDir(session.ConfigFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{});
        QVERIFY(!QFileInfo::exists(session.DataFolder()));
        QCOMPARE(session.Opened(), QStringList{});
    }

  private:
    WindowHandle WaitForWindow(const QString& name) { return WaitForWindow(name, windows_); }
    // A clock's window, or with `caption` any window of the clock's class.
    static WindowHandle WaitForWindow(const QString& name, X11ClockWindows& windows,
                                      const QString& caption = {}) {
        const QDeadlineTimer deadline(kStartTimeoutMs);
        do {
            if (const WindowHandle window =
                    windows.FindWindow(kClass, caption.isEmpty() ? Caption(name) : caption)) {
                return window;
            }
            QTest::qWait(20);
        } while (!deadline.hasExpired());
        return 0;
    }

    X11ClockWindows windows_;
    x11_test::ForeignWindow x11_;  // also reads what others see of any window
};

QTEST_GUILESS_MAIN(TestClockProcess)
#include "test_clock_process.moc"
