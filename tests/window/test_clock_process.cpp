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
    std::optional<RawValue> Raw(const QString& key, const QString& name) const {
        SqliteStore store(root_.filePath("config/QuorvSoft/Quorv Clock/registry.sqlite3"));
        return store.GetValue(ParseRegistryPath(key).keyPath, name);
    }

  private:
    QTemporaryDir root_;
};

// The real program, in a process group of its own so that it and anything it
// starts can be found and ended.
class Clock {
  public:
    Clock(const UserSession& session, const QStringList& arguments) {
        process_.setProcessEnvironment(session.Environment());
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
            // The window manager rewrites the states while it takes the window on.
            const auto states = [&] { return x11_.Items(window, "_NET_WM_STATE"); };
            QTRY_VERIFY(states().contains(x11_.Atom("_NET_WM_STATE_SKIP_TASKBAR")));
            QTRY_VERIFY(states().contains(x11_.Atom("_NET_WM_STATE_SKIP_PAGER")));
            QTRY_COMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{0xFFFFFFFFu});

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
    WindowHandle WaitForWindow(const QString& name) {
        const QDeadlineTimer deadline(kStartTimeoutMs);
        do {
            if (const WindowHandle window = windows_.FindWindow(kClass, Caption(name))) {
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
