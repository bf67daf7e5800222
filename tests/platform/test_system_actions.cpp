/*
 * Checks which D-Bus service each system action turns to and what it calls there. A test puts the
 * mocks it needs on the private buses, runs an action and compares the calls the mocks recorded,
 * so a call to the wrong service shows as well as a missing one. The buses serve the whole run,
 * while the mocks belong to single tests. The last test counts on that, because it needs buses on
 * which nobody answers.
 */
#include <QRegularExpression>
#include <QTest>

#include "platform/dbus_mock.h"
#include "platform/linux/desktop_system_actions.h"

namespace {

// What a mock needs to pose as one desktop's session manager. Signature is the D-Bus signature of
// both methods: empty for no arguments, "b" for one boolean.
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
// The interface has a dot between Session and Manager that the bus name lacks, so neither can be
// derived from the other.
const SessionManager kXfce{"org.xfce.SessionManager",
                           "/org/xfce/SessionManager",
                           "org.xfce.Session.Manager",
                           "Shutdown",
                           "Restart",
                           "b"};

using Action = SystemActionResult (DesktopSystemActions::*)();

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
        const SessionManager& sm = desktop == "gnome" ? kGnome : desktop == "kde" ? kKde : kXfce;
        const auto logind = Logind();
        // Only this one manager is on the session bus, so the action has to find it without being
        // told which desktop is running.
        DBusMockService manager(QDBusConnection::sessionBus(), sm.Name, sm.Path);
        QVERIFY(manager.StartObject(sm.Interface, true));
        // Both methods are on offer, so mixing up shutdown and restart would show as a wrong call
        // in the list.
        QVERIFY(manager.AddMethod(sm.Interface, sm.Shutdown, sm.Signature));
        QVERIFY(manager.AddMethod(sm.Interface, sm.Reboot, sm.Signature));
        DesktopSystemActions actions;
        QCOMPARE(reboot ? actions.RebootPC() : actions.ShutdownPC(), SystemActionResult::Requested);
        QCOMPARE(manager.Calls(), QStringList{call});
        // logind is running and could have done it, but must not have been asked anything, not
        // even CanPowerOff.
        QCOMPARE(logind->Calls(), QStringList());
    }

    void logindWithoutSessionManager_data() {
        // The number is an index into Actions(), where 0 is an empty slot.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("call");
        // The true is logind's interactive argument, which allows polkit to ask the user for
        // authorization.
        QTest::newRow("shut down") << 1 << "PowerOff(true)";
        QTest::newRow("restart") << 2 << "Reboot(true)";
        // "auto" is the name by which logind finds the caller's own session.
        QTest::newRow("lock") << 3 << "LockSession(auto)";
        QTest::newRow("power off") << 4 << "PowerOff(true)";
        QTest::newRow("force restart") << 5 << "Reboot(true)";
    }
    void logindWithoutSessionManager() {
        QFETCH(int, action);
        QFETCH(QString, call);
        const auto logind = Logind();
        DesktopSystemActions actions;
        // The subscript binds tighter than .*, so this picks the member pointer by number and then
        // calls it on actions.
        QCOMPARE((actions.*Actions()[action])(), SystemActionResult::Requested);
        QStringList calls = logind->Calls();
        // Whether an action asks for permission first is not judged here; with the questions
        // dropped, exactly one call must be left.
        calls.removeAll("CanPowerOff()");
        calls.removeAll("CanReboot()");
        QCOMPARE(calls, QStringList{call});
    }

    // The forced forms do not wait for the user's programs.
    void forcedPassesTheSessionManagerBy() {
        const auto logind = Logind();
        DBusMockService manager(QDBusConnection::sessionBus(), kXfce.Name, kXfce.Path);
        QVERIFY(manager.StartObject(kXfce.Interface, true));
        QVERIFY(manager.AddMethod(kXfce.Interface, kXfce.Shutdown, "b"));
        QCOMPARE(DesktopSystemActions().ForcePowerOffPC(), SystemActionResult::Requested);
        // The list is in order: first the question whether powering off is allowed, then the call
        // that does it.
        QCOMPARE(logind->Calls(), (QStringList{"CanPowerOff()", "PowerOff(true)"}));
        QCOMPARE(manager.Calls(), QStringList());
    }

    void screenSaverLocks() {
        const auto logind = Logind();
        DBusMockService saver(QDBusConnection::sessionBus(), "org.freedesktop.ScreenSaver",
                              "/org/freedesktop/ScreenSaver");
        QVERIFY(saver.StartObject("org.freedesktop.ScreenSaver", true));
        QVERIFY(saver.AddMethod("org.freedesktop.ScreenSaver", "Lock", ""));
        // Both services could lock the session; the screen saver is preferred, and logind's
        // LockSession is for when there is none.
        QCOMPARE(DesktopSystemActions().LockPC(), SystemActionResult::Requested);
        QCOMPARE(saver.Calls(), QStringList{"Lock()"});
        QCOMPARE(logind->Calls(), QStringList());
    }

    void privilegeRefused_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("parameters");
        // The JSON sets parameters of the mock's logind template, here the answer it gives to the
        // question.
        QTest::newRow("power off: no") << 4 << R"({"CanPowerOff": "no"})";
        QTest::newRow("power off: na") << 4 << R"({"CanPowerOff": "na"})";
        QTest::newRow("restart: no") << 5 << R"({"CanReboot": "no"})";
    }
    void privilegeRefused() {
        QFETCH(int, action);
        QFETCH(QString, parameters);
        const auto logind = Logind(parameters);
        DesktopSystemActions actions;
        QCOMPARE((actions.*Actions()[action])(), SystemActionResult::Refused);
        // The anchored pattern matches PowerOff( and Reboot( but not CanPowerOff( or CanReboot(,
        // so the questions may be in the list while the calls themselves may not.
        QCOMPARE(logind->Calls().filter(QRegularExpression("^(PowerOff|Reboot)\\(")),
                 QStringList());
    }

    void nobodyAnswers() {
        DesktopSystemActions actions;
        // Shutdown, restart and lock report that no service was found.
        for (int action = 1; action <= 3; ++action) {
            QCOMPARE((actions.*Actions()[action])(), SystemActionResult::NoService);
        }
        // The forced form needs logind's permission first, and silence counts as a refusal, so the
        // result differs from the three above.
        QCOMPARE(actions.ForcePowerOffPC(), SystemActionResult::Refused);
    }

  private:
    // The null at index 0 lets the numbers in the test data run from 1 to 5; it must never be
    // called through.
    static const std::array<Action, 6>& Actions() {
        static const std::array<Action, 6> actions{nullptr,
                                                   &DesktopSystemActions::ShutdownPC,
                                                   &DesktopSystemActions::RebootPC,
                                                   &DesktopSystemActions::LockPC,
                                                   &DesktopSystemActions::ForcePowerOffPC,
                                                   &DesktopSystemActions::ForceRebootPC};
        return actions;
    }
    // Puts a logind mock on the system bus, with its answers set by the JSON in parameters. The
    // caller keeps the pointer for as long as it needs the mock and its recorded calls. A failed
    // start only warns and still returns the object, so the fault then shows in the caller's
    // checks.
    static std::unique_ptr<DBusMockService> Logind(const QString& parameters = {}) {
        auto logind = std::make_unique<DBusMockService>(
            QDBusConnection::systemBus(), "org.freedesktop.login1", "/org/freedesktop/login1");
        if (!logind->StartTemplate("logind", parameters)) {
            qWarning("logind mock did not start");
        }
        return logind;
    }

    // Declared before the buses that are started with it, so it is destroyed after them.
    QTemporaryDir dir_;
    PrivateBuses buses_;
};

QTEST_GUILESS_MAIN(TestSystemActions)
#include "test_system_actions.moc"
