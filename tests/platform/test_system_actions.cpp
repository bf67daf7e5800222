/*
 * Runs DesktopSystemActions against mocked D-Bus services and checks each action twice: by the
 * outcome handed to its callback and by the calls the mocks recorded. The tests name an action by
 * its number in Actions(); Ask() starts it and Outcome() also waits for the answer. Each test sets
 * up the services it wants to be present as local mocks, so what is left out matters as much as
 * what is there. The private buses, started once in initTestCase(), have to be up before the first
 * mock is made.
 */
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

#include "platform/dbus_mock.h"
#include "platform/linux/desktop_system_actions.h"

namespace {

// Where a desktop's session manager is found on the bus and its two methods. Signature is the
// D-Bus input signature both methods share: empty for no arguments, "b" for one boolean.
struct SessionManager {
    QString Name, Path, Interface, Shutdown, Reboot, Signature;
};

const SessionManager kGnome{"org.gnome.SessionManager",
                            "/org/gnome/SessionManager",
                            "org.gnome.SessionManager",
                            "RequestShutdown",
                            "RequestReboot",
                            ""};
const SessionManager kKde{"org.kde.Shutdown",  "/Shutdown",       "org.kde.Shutdown",
                          "logoutAndShutdown", "logoutAndReboot", ""};
// The interface is spelled "Session.Manager", unlike the bus name "SessionManager". The "b" is why
// the calls expected of XFCE read "Shutdown(true)" and not "Shutdown()".
const SessionManager kXfce{"org.xfce.SessionManager",
                           "/org/xfce/SessionManager",
                           "org.xfce.Session.Manager",
                           "Shutdown",
                           "Restart",
                           "b"};

using Action = void (DesktopSystemActions::*)(SystemActions::Done);

// Python that the mock runs as a method's body. Raising makes the reply a D-Bus error, and its
// message is the text the denied rows expect in Detail.
constexpr const char* kDenied =
    "raise dbus.exceptions.DBusException('Interactive authentication required.', "
    "name='org.freedesktop.DBus.Error.InteractiveAuthorizationRequired')";

}  // namespace

// The five actions against python-dbusmock: logind on a system bus and the
// desktop's services on a session bus, both this test's own.
class TestSystemActions : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(buses_.Start(dir_));
    }

    // The session manager asks the user's programs to end; logind is not called.
    void sessionManagerFirst_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("reboot");
        QTest::addColumn<QString>("call");
        QTest::newRow("GNOME shut down") << "gnome" << false << "RequestShutdown()";
        QTest::newRow("GNOME restart") << "gnome" << true << "RequestReboot()";
        QTest::newRow("KDE shut down") << "kde" << false << "logoutAndShutdown()";
        QTest::newRow("XFCE shut down") << "xfce" << false << "Shutdown(true)";
        QTest::newRow("XFCE restart") << "xfce" << true << "Restart(true)";
    }
    void sessionManagerFirst() {
        QFETCH(QString, desktop);
        QFETCH(bool, reboot);
        QFETCH(QString, call);
        // Any name other than "gnome" and "kde" ends up as XFCE, so a new desktop in the table
        // needs its own branch here.
        const SessionManager& sm = desktop == "gnome" ? kGnome : desktop == "kde" ? kKde : kXfce;
        // logind is present although it must stay unused: only a running mock could record a call
        // that went to it by mistake.
        const auto logind = Logind();
        DBusMockService manager(QDBusConnection::sessionBus(), sm.Name, sm.Path);
        QVERIFY(manager.StartObject(sm.Interface, true));
        QVERIFY(manager.AddMethod(sm.Interface, sm.Shutdown, sm.Signature));
        QVERIFY(manager.AddMethod(sm.Interface, sm.Reboot, sm.Signature));
        QCOMPARE(Outcome(reboot ? 2 : 1).Result, SystemActionResult::Requested);
        QCOMPARE(manager.Calls(), QStringList{call});
        // The whole list is compared, not PowerCalls(), so even a question such as CanPowerOff()
        // would fail the test.
        QCOMPARE(logind->Calls(), QStringList());
    }

    void logindWithoutSessionManager_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("call");
        // The number is the index into Actions(). With no session manager on the bus, 1 and 4 both
        // end in PowerOff, and 2 and 5 both in Reboot.
        QTest::newRow("shut down") << 1 << "PowerOff(true)";
        QTest::newRow("restart") << 2 << "Reboot(true)";
        QTest::newRow("lock") << 3 << "LockSession(auto)";
        QTest::newRow("power off") << 4 << "PowerOff(true)";
        QTest::newRow("force restart") << 5 << "Reboot(true)";
    }
    void logindWithoutSessionManager() {
        QFETCH(int, action);
        QFETCH(QString, call);
        const auto logind = Logind();
        QCOMPARE(Outcome(action).Result, SystemActionResult::Requested);
        QCOMPARE(PowerCalls(*logind), QStringList{call});
    }

    // A session bus that has stopped answering passes the request on to logind
    // after a short bound, not after libdbus's 25 s a call.
    void stoppedSessionBus_data() { logindWithoutSessionManager_data(); }
    void stoppedSessionBus() {
        QFETCH(int, action);
        QFETCH(QString, call);
        const auto logind = Logind();
        // A stopped process keeps its sockets open, so callers get silence instead of the quick
        // error a closed connection would give. logind's mock is on the other bus and goes on
        // answering.
        buses_.Session().Signal(SIGSTOP);
        QElapsedTimer timer;
        timer.start();
        const SystemActionOutcome outcome = Outcome(action);
        const qint64 elapsed = timer.elapsed();
        // The bus has to run again before the first check: a failing QCOMPARE leaves the function
        // at once, and the later tests would find the bus still stopped.
        buses_.Session().Signal(SIGCONT);
        QCOMPARE(outcome.Result, SystemActionResult::Requested);
        // The limit is for the whole action, so waits on several session bus calls add up against
        // it.
        QVERIFY2(elapsed < 6000, qPrintable(QString::number(elapsed)));
        QCOMPARE(PowerCalls(*logind), QStringList{call});
    }

    // logind asks the user for a password before it acts: the request waits for
    // the answer, however long the user takes to type it, and only an error or
    // no answer at all is a failure.
    void answerAfterAuthentication_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("detail");
        // A limit as short as the one stoppedSessionBus() demands would give up before these 8
        // seconds are over.
        QTest::newRow("power off after 8 s")
            << 4 << "import time\ntime.sleep(8)" << int(SystemActionResult::Requested) << "";
        QTest::newRow("shut down after 8 s")
            << 1 << "import time\ntime.sleep(8)" << int(SystemActionResult::Requested) << "";
        QTest::newRow("power off denied") << 4 << kDenied << int(SystemActionResult::Failed)
                                          << "Interactive authentication required.";
        QTest::newRow("shut down denied") << 1 << kDenied << int(SystemActionResult::Failed)
                                          << "Interactive authentication required.";
    }
    void answerAfterAuthentication() {
        QFETCH(int, action);
        QFETCH(QString, code);
        QFETCH(int, result);
        QFETCH(QString, detail);
        // "challenge" is logind's answer for an action that is allowed once the user has
        // authenticated.
        const auto logind = Logind(R"({"CanPowerOff": "challenge"})");
        // Gives PowerOff the row's code as its body: the sleep delays the reply, the raise turns
        // it into an error.
        QVERIFY(logind->AddMethod("org.freedesktop.login1.Manager", "PowerOff", "b", "", code));
        QElapsedTimer timer;
        timer.start();
        const auto outcome = Ask(action);
        // Starting the action must not block: it has to return within 100 ms even where the reply
        // takes 8 s.
        QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
        // Runs the event loop while it waits, so that the reply can be delivered; 20 s leaves room
        // for the 8 s rows.
        QTRY_VERIFY_WITH_TIMEOUT(*outcome, 20000);
        QCOMPARE(int((*outcome)->Result), result);
        QCOMPARE((*outcome)->Detail, detail);
        QCOMPARE(PowerCalls(*logind), QStringList{"PowerOff(true)"});
    }

    // The forced forms do not wait for the user's programs.
    void forcedPassesTheSessionManagerBy() {
        const auto logind = Logind();
        DBusMockService manager(QDBusConnection::sessionBus(), kXfce.Name, kXfce.Path);
        QVERIFY(manager.StartObject(kXfce.Interface, true));
        QVERIFY(manager.AddMethod(kXfce.Interface, kXfce.Shutdown, "b"));
        QCOMPARE(Outcome(4).Result, SystemActionResult::Requested);
        // The full list in its order: the forced form asks whether it may power off before it does
        // so.
        QCOMPARE(logind->Calls(), (QStringList{"CanPowerOff()", "PowerOff(true)"}));
        QCOMPARE(manager.Calls(), QStringList());
    }

    // With a screen saver service on the session bus the lock goes there; the "lock" row of
    // logindWithoutSessionManager() covers the way through LockSession.
    void screenSaverLocks() {
        const auto logind = Logind();
        DBusMockService saver(QDBusConnection::sessionBus(), "org.freedesktop.ScreenSaver",
                              "/org/freedesktop/ScreenSaver");
        QVERIFY(saver.StartObject("org.freedesktop.ScreenSaver", true));
        QVERIFY(saver.AddMethod("org.freedesktop.ScreenSaver", "Lock", ""));
        QCOMPARE(Outcome(3).Result, SystemActionResult::Requested);
        QCOMPARE(saver.Calls(), QStringList{"Lock()"});
        QCOMPARE(logind->Calls(), QStringList());
    }

    void privilegeRefused_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("power off: no") << 4 << R"({"CanPowerOff": "no"})";
        QTest::newRow("power off: na") << 4 << R"({"CanPowerOff": "na"})";
        QTest::newRow("restart: no") << 5 << R"({"CanReboot": "no"})";
    }
    void privilegeRefused() {
        QFETCH(int, action);
        QFETCH(QString, parameters);
        const auto logind = Logind(parameters);
        QCOMPARE(Outcome(action).Result, SystemActionResult::Refused);
        // A "no" or "na" has to end the action at the question, with no power request sent after
        // it.
        QCOMPARE(PowerCalls(*logind), QStringList());
    }

    // No mock is made here, so neither bus offers a service. The first three actions report
    // NoService, while the forced power off reports Refused.
    void nobodyAnswers() {
        for (int action = 1; action <= 3; ++action) {
            QCOMPARE(Outcome(action).Result, SystemActionResult::NoService);
        }
        QCOMPARE(Outcome(4).Result, SystemActionResult::Refused);
    }

  private:
    // Slot 0 is a null placeholder so that the tests can count from 1. The index is not checked:
    // only 1 to 5 may be passed to Ask() and Outcome().
    static const std::array<Action, 6>& Actions() {
        static const std::array<Action, 6> actions{nullptr,
                                                   &DesktopSystemActions::ShutdownPC,
                                                   &DesktopSystemActions::RebootPC,
                                                   &DesktopSystemActions::LockPC,
                                                   &DesktopSystemActions::ForcePowerOffPC,
                                                   &DesktopSystemActions::ForceRebootPC};
        return actions;
    }
    // Where the action's outcome will be, once it is handed back.
    std::shared_ptr<std::optional<SystemActionOutcome>> Ask(int action) {
        // Shared with the callback, which may still run after a test has given up waiting and
        // returned. An empty optional means no answer yet, which a default outcome could not be
        // told from.
        auto outcome = std::make_shared<std::optional<SystemActionOutcome>>();
        (actions_.*Actions()[action])([outcome](const SystemActionOutcome& o) { *outcome = o; });
        return outcome;
    }
    SystemActionOutcome Outcome(int action) {
        const auto outcome = Ask(action);
        // On failure the macro executes a bare "return", which does not compile in a function that
        // returns a value; the lambda takes it instead. After a time-out the failure is recorded
        // and the caller gets a default outcome.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(*outcome, 20000); }();
        return outcome->value_or(SystemActionOutcome{});
    }
    // The requests logind was given, without the questions before them.
    static QStringList PowerCalls(const DBusMockService& logind) {
        // The anchor keeps the questions out: "PowerOff(true)" matches, "CanPowerOff()" does not.
        return logind.Calls().filter(QRegularExpression("^(PowerOff|Reboot|LockSession)\\("));
    }
    static std::unique_ptr<DBusMockService> Logind(const QString& parameters = {}) {
        auto logind = std::make_unique<DBusMockService>(
            QDBusConnection::systemBus(), "org.freedesktop.login1", "/org/freedesktop/login1");
        // QVERIFY cannot be used in a function that returns a value, so a failed start is logged
        // as a warning.
        if (!logind->StartTemplate("logind", parameters)) {
            qWarning("logind mock did not start");
        }
        return logind;
    }

    // Members are destroyed in reverse order, so the buses go before the directory they were
    // started with. actions_ is one object for all tests.
    QTemporaryDir dir_;
    PrivateBuses buses_;
    DesktopSystemActions actions_;
};

QTEST_GUILESS_MAIN(TestSystemActions)
#include "test_system_actions.moc"
