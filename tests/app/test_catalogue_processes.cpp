#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <memory>

#include "app/catalogue_steps.h"
#include "app/clock_app.h"
#include "platform/file_paths.h"
#include "platform/linux/sqlite_store.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/x11/x11_clock_windows.h"
#include "platform/x11_test_client.h"
#include "settings/autorun.h"
#include "settings/clock_names.h"
#include "settings/registry.h"
#include "support/clock_process.h"
#include "support/test_home.h"
#include "support/test_server.h"
#include "window/new_clock_place.h"

namespace {

const QString kClocks = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\";
// The name as the given bytes on the command line, whatever they decode to.
std::unique_ptr<ClockProcess> StartWithRawName(const QByteArray& name) {
    QString octal;
    for (const char byte : name) {
        octal +=
            QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(byte)), 3, 8, QChar(u'0'));
    }
    return std::make_unique<ClockProcess>(
        QStringList{"-c", "exec \"$0\" \"$(printf '" + octal + "')\"", ClockProgram()},
        ClockEnvironment(), "/bin/sh");
}

}  // namespace

// Clocks added, started, stopped and removed across processes; names that
// cannot run; the clock chooser; the store held by another program.
class TestCatalogueProcesses : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(windows_.IsConnected());
        QVERIFY(QFileInfo(ClockProgram()).isExecutable());
    }
    void init() {
        // Every test starts from an empty home.
        QVERIFY2(EmptyTestHome(), "run it through ctest, which gives it a home of its own");
    }

    void addStartsTheClockAndStopRemovesIt() {
        ClockApp app(CreatePlatformServices());
        app.ClockName = "Default";
        app.ProgramFile = ClockProgram();
        LoadCatalogue(app);
        // Added from a clock on "自动", the new clock is on it too.
        app.Settings.TimeStandard = 2;
        QVERIFY(AddClock(app, " Beijing ", 74));
        const WindowHandle window = WaitForWindow(Caption("Beijing"));
        QVERIFY(window != 0);
        SqliteStore store(DefaultRegistryFile());
        Registry registry(store);
        QCOMPARE(registry.ReadRegValue(kClocks + "System", "Clocks").AsText(), "{Beijing}");
        QCOMPARE(registry.ReadRegValue(kClocks + "Beijing", "Enable").AsNumber(), 1);
        QCOMPARE(registry.ReadRegValue(kClocks + "Beijing", "TimeZoneIndex").AsNumber(), 74);
        QCOMPARE(registry.ReadRegValue(kClocks + "Beijing", "ClockTheme").AsNumber(), 1);
        QCOMPARE(registry.ReadRegValue(kClocks + "Beijing", "TimeStandard").AsNumber(), 2);
        // Beside the clock that added it (here one without a face at 0,0), not over it.
        QCOMPARE(registry.ReadRegValue(kClocks + "Beijing", "Left").AsNumber(),
                 (246 + kNewClockGap) * 15);
        QCOMPARE(registry.ReadRegValue(kClocks + "Beijing", "Top").AsNumber(), 0);
        if (!test_server::OnXwayland()) {  // Weston places X windows as it sees fit
            QCOMPARE(WindowOrigin(window), QPoint(246 + kNewClockGap, 0));
        }

        const QList<std::uint32_t> pid = x11_.Items(window, "_NET_WM_PID");
        QCOMPARE(pid.size(), 1);
        const QString alarms =
            GetSpecialFolder(CSIDL_APPDATA) + "QuorvSoft/Quorv Clock/Beijing.cfg";
        QTRY_VERIFY(QFileInfo(alarms).dir().exists());
        QFile alarmFile(alarms);
        QVERIFY(alarmFile.open(QIODevice::WriteOnly));
        alarmFile.close();

        // Clocks are looked up in the window manager's client list where it keeps
        // one, which takes a new window in its own time.
        const auto listed = [&] {
            const QList<std::uint32_t> clients = x11_.Items(x11_.Root(), "_NET_CLIENT_LIST");
            return clients.isEmpty() || clients.contains(window);
        };
        QTRY_VERIFY(listed());
        LoadCatalogue(app);
        QCOMPARE(app.Catalogue.CatalogueCount, 2);
        QVERIFY(!ClockRuns(app.Catalogue.Entries[0]));
        QVERIFY(ClockRuns(app.Catalogue.Entries[1]));

        // Closed, waited for until its process let go of its lock, then removed: its exit
        // wrote the autostart entry and saved before the removal took both away.
        QVERIFY(!ClockEnded(app, "Beijing"));
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QTRY_VERIFY(ClockEnded(app, "Beijing"));
        RemoveClock(app, "Beijing");
        QTRY_VERIFY(Ended(pid_t(pid.first())));
        QCOMPARE(windows_.FindWindow(kClockClass, Caption("Beijing")), 0u);
        QVERIFY(!store.KeyExists("Software\\Quorv Clock\\Beijing"));
        QCOMPARE(registry.ReadRegValue(kClocks + "System", "Clocks").AsText(), "");
        XdgAutostart autostart(DefaultAutostartFolder());
        QVERIFY(!autostart.ReadEntry(AutorunValueName("Beijing")));
        QVERIFY(QFile::exists(alarms));

        // Never ran.
        QVERIFY(ClockEnded(app, "Nowhere"));
    }

    // Every clock writes its autostart entry when it ends with Autorun 0 (the
    // default) and removes it when it ends with Autorun 1.
    void exitKeepsTheAutostartEntry() {
        const QString program = QFileInfo(ClockProgram()).canonicalFilePath();
        XdgAutostart autostart(DefaultAutostartFolder());
        for (const int autorun : {0, 1}) {
            if (autorun == 1) {
                SqliteStore store(DefaultRegistryFile());
                QVERIFY(store.SetValue("Software\\Quorv Clock\\New York", "Autorun",
                                       {REG_DWORD, QByteArray("\1\0\0\0", 4)}));
            }
            ClockProcess clock({"New York"});
            const WindowHandle window = WaitForWindow(Caption("New York"));
            QVERIFY(window != 0);
            QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
            QVERIFY(clock.EndsWith(0));
            QCOMPARE(AutorunState(autostart, program, "New York", autorun), autorun);
            if (autorun == 0) {
                QProcess validate;
                validate.start("desktop-file-validate",
                               {autostart.EntryFile(AutorunValueName("New York"))});
                QVERIFY(validate.waitForFinished(10000));
                QCOMPARE(validate.exitCode(), 0);
            }
        }
        QCOMPARE(QDir(DefaultAutostartFolder()).entryList(QDir::Files), QStringList{});
    }

    // Names that would write into other clocks' keys or be two clocks at once:
    // a message, status 1, nothing written, the other clock left running.
    void commandLineNamesAreRefused_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("besideDefault");
        QTest::addColumn<QString>("message");
        const QString characters = QString::fromUtf16(kCommandLineCharactersMessage);
        const QString undecodable = QString::fromUtf16(kUndecodableNameMessage);
        QTest::newRow("Default\\ beside Default") << QByteArray("Default\\") << true << characters;
        QTest::newRow("a\\b") << QByteArray("a\\b") << false << characters;
        QTest::newRow("\\\\server") << QByteArray("\\\\server") << false << characters;
        QTest::newRow("System") << QByteArray("system") << false
                                << QString::fromUtf16(kReservedNameMessage);
        QTest::newRow("invalid byte FF") << QByteArray("\xFF") << false << undecodable;
        QTest::newRow("invalid bytes C3 28 beside Default")
            << QByteArray("\xC3\x28") << true << undecodable;
    }
    void commandLineNamesAreRefused() {
        QFETCH(QByteArray, name);
        QFETCH(bool, besideDefault);
        QFETCH(QString, message);
        std::unique_ptr<ClockProcess> other;
        WindowHandle otherWindow = 0;
        if (besideDefault) {
            other = std::make_unique<ClockProcess>(QStringList{"Default"});
            otherWindow = WaitForWindow(Caption("Default"));
            QVERIFY(otherWindow != 0);
        }
        const QByteArray storeBefore = ReadAll(DefaultRegistryFile());
        const QStringList configBefore = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                             .entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

        std::unique_ptr<ClockProcess> clock = StartWithRawName(name);
        QVERIFY(clock->Started());
        const WindowHandle box = WaitForWindow("Quorv Clock Error");
        QVERIFY(box != 0);
        QVERIFY(windows_.CloseAndWait(box, std::chrono::seconds(10)));
        QVERIFY(clock->EndsWith(1));
        QVERIFY(QString::fromUtf8(clock->Output()).contains("Quorv Clock Error: " + message));
        QCOMPARE(ReadAll(DefaultRegistryFile()), storeBefore);
        QCOMPARE(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 configBefore);
        if (besideDefault) {
            QCOMPARE(windows_.FindWindows(kClockClass, Caption("Default")).size(), 1);
            QVERIFY(windows_.CloseAndWait(otherWindow, std::chrono::seconds(10)));
            QVERIFY(other->EndsWith(0));
        }
    }

    // The options are answered on standard output, with nothing written; after
    // "--" the same text is a clock's name.
    void optionsAreAnsweredAndDashDashEndsThem_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("--help") << "--help" << QByteArray("Usage: quorv-clock [NAME]\n");
        QTest::newRow("-h") << "-h" << QByteArray("Usage: quorv-clock [NAME]\n");
        QTest::newRow("--version") << "--version" << QByteArray("quorv-clock 1.3.68\n");
    }
    void optionsAreAnsweredAndDashDashEndsThem() {
        QFETCH(QString, option);
        QFETCH(QByteArray, answer);
        QProcess answered;
        answered.start(ClockProgram(), {option});
        QVERIFY(answered.waitForFinished(kClockStartTimeoutMs));
        QCOMPARE(answered.exitStatus(), QProcess::NormalExit);
        QCOMPARE(answered.exitCode(), 0);
        QVERIFY(answered.readAllStandardOutput().startsWith(answer));
        QCOMPARE(answered.readAllStandardError(), QByteArray());
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QCOMPARE(QDir(config).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});

        ClockProcess clock({"--", option});
        const WindowHandle window = WaitForWindow(Caption(option));
        QVERIFY(window != 0);
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(clock.EndsWith(0));
        XdgAutostart autostart(DefaultAutostartFolder());
        // Its entry written at exit (without one, the stored "否" would show).
        QCOMPARE(AutorunState(autostart, QFileInfo(ClockProgram()).canonicalFilePath(), option, 1),
                 0);
        // The session starts it as the same clock.
        QVERIFY(ReadAll(autostart.EntryFile(AutorunValueName(option)))
                    .contains("\"--\" \"" + option.toUtf8() + "\"\n"));
    }

    // With more clocks than "Default" and no name, the chooser decides.
    void chooserStartsTheSelectedClock_data() {
        QTest::addColumn<QString>("keys");  // typed into the chooser; empty: its close box
        QTest::addColumn<QString>("started");
        QTest::newRow("closed") << ""
                                << "Default";
        QTest::newRow("London chosen") << "End Return"
                                       << "London";
    }
    void chooserStartsTheSelectedClock() {
        QFETCH(QString, keys);
        QFETCH(QString, started);
        {
            SqliteStore store(DefaultRegistryFile());
            QVERIFY(store.SetValue("Software\\Quorv Clock\\System", "Clocks",
                                   {REG_SZ, "{Beijing}{London}"}));
        }
        ClockProcess clock({});
        QVERIFY(clock.Started());
        const WindowHandle chooser = WaitForWindow("选择时钟");
        QVERIFY(chooser != 0);
        if (keys == "SIGTERM") {
            // Nothing chosen, nothing to save: the process ends, writing nothing.
            clock.Signal(SIGTERM);
            QVERIFY(clock.EndsWith(0));
            SqliteStore store(DefaultRegistryFile());
            QCOMPARE(store.SubKeys("Software\\Quorv Clock"), QStringList{"System"});
            QCOMPARE(store.Values("Software\\Quorv Clock").size(), 0);
            QCOMPARE(QDir(DefaultAutostartFolder()).exists(), false);
            return;
        }
        if (keys.isEmpty()) {
            QVERIFY(windows_.CloseAndWait(chooser, std::chrono::seconds(10)));
        } else {
            if (test_server::OnXwayland()) {
                QSKIP(
                    "no typing on Xwayland: headless Weston has no keyboard to focus the "
                    "chooser with or to type into it");
            }
            QTRY_COMPARE(x11_.ActiveWindow(), chooser);
            // The window manager names the active window before the chooser has
            // taken the keyboard (it is asked to take it); keys typed in between
            // went elsewhere, and the chooser started the first clock.
            QTRY_COMPARE(x11_.InputFocus(), chooser);
            QProcess xdotool;
            xdotool.start("xdotool", QStringList{"key", "--delay", "50"} + keys.split(' '));
            QVERIFY(xdotool.waitForFinished(10000));
        }
        const WindowHandle window = WaitForWindow(Caption(started));
        QVERIFY(window != 0);
        QCOMPARE(windows_.FindWindow(kClockClass, "选择时钟"), 0u);
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(clock.EndsWith(0));
    }

    // Another program holds the store for minutes: the clock still starts and
    // ends within its few seconds and says what it did not save. Nothing of the
    // record lands half, and settings it could not read are not overwritten with
    // defaults, even when the store is free again at exit; the next run saves the
    // record whole.
    void heldStoreBoundsStartAndExit_data() {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<bool>("freeAtExit");
        QTest::newRow("write lock") << QByteArray("BEGIN IMMEDIATE") << false;
        QTest::newRow("exclusive lock") << QByteArray("BEGIN EXCLUSIVE") << false;
        QTest::newRow("exclusive lock, free at exit") << QByteArray("BEGIN EXCLUSIVE") << true;
    }
    void heldStoreBoundsStartAndExit() {
        QFETCH(QByteArray, lock);
        QFETCH(bool, freeAtExit);
        const QString file = DefaultRegistryFile();
        const QString key = "Software\\Quorv Clock\\Lisbon";
        const RawValue radius{REG_DWORD, QByteArray("\x64\0\0\0", 4)};  // 100
        {
            SqliteStore store(file);
            QVERIFY(store.SetValue(key, "Enable", {REG_DWORD, QByteArray("\1\0\0\0", 4)}));
            QVERIFY(store.SetValue(key, "ClockRadius", radius));
        }
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &holder), SQLITE_OK);
        QCOMPARE(sqlite3_exec(holder, lock.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        if (lock.contains("IMMEDIATE")) {
            // Held the way a writer holds it, halfway through its change.
            QCOMPARE(sqlite3_exec(holder, "UPDATE reg_values SET data = data", nullptr, nullptr,
                                  nullptr),
                     SQLITE_OK);
        }
        const auto release = [&] {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            holder = nullptr;
        };

        QElapsedTimer timer;
        timer.start();
        {
            ClockProcess clock({"Lisbon"});
            const WindowHandle window = WaitForWindow(Caption("Lisbon"));
            QVERIFY(window != 0);
            QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
            if (freeAtExit) {
                release();
            }
            timer.restart();
            QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
            QVERIFY(clock.EndsWith(0));
            QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
            QVERIFY(clock.Output().contains("were not saved"));
        }
        if (holder) {
            release();
        }
        SqliteStore store(file);
        QCOMPARE(store.Values(key).size(), 2);
        QCOMPARE(store.GetValue(key, "ClockRadius"), std::optional<RawValue>(radius));

        ClockProcess again({"Lisbon"});
        const WindowHandle window = WaitForWindow(Caption("Lisbon"));
        QVERIFY(window != 0);
        QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
        QVERIFY(again.EndsWith(0));
        QCOMPARE(store.Values(key).size(), 25);
        QCOMPARE(store.GetValue(key, "ClockRadius"), std::optional<RawValue>(radius));
    }

  private:
    WindowHandle WaitForWindow(const QString& caption) {
        return ::WaitForWindow(windows_, caption);
    }

    X11ClockWindows windows_;
    x11_test::ForeignWindow x11_;
};

QTEST_GUILESS_MAIN(TestCatalogueProcesses)
#include "test_catalogue_processes.moc"
