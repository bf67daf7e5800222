/*
 * Starts a private D-Bus daemon, puts a mock logind on it when a test needs one, and checks what
 * LogindPrivilege hands to its callback. The bus address must be in the environment before the
 * process first touches the system bus, so initTestCase sets it. Each test then scripts the mock's
 * CanPowerOff reply and waits for the callback in the event loop. The bus and the mock are shared
 * between tests, and the order of the test functions matters.
 */
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/linux/logind_privilege.h"

// The shutdown privilege as logind answers for it, on a system bus of this test's
// own with python-dbusmock's logind.
class TestLogindPrivilege : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString socket = dir_.filePath("system_bus_socket");
        bus_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile",
                                   "--address=unix:path=" + socket, "--print-address=1"});
        QVERIFY(bus_.waitForStarted());
        // The daemon prints its address because of --print-address=1, so a line to read means its
        // socket is ready for connections.
        QTRY_VERIFY(bus_.canReadLine());
        // Before the first use of the system bus in this process.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));
        QVERIFY(QDBusConnection::systemBus().isConnected());
    }
    void cleanupTestCase() {
        StopLogind();
        bus_.terminate();
        bus_.waitForFinished();
    }

    // Qt Test runs slots in the order they are declared, so no mock has been started yet and the
    // name has no owner on the bus.
    void nobodyAnswers() { QCOMPARE(Granted(SE_SHUTDOWN_PRIVILEGE, true), false); }

    // A system bus that takes connections but answers nothing: the clock asks at
    // start-up and must not wait for it.
    void stoppedBusIsNotWaitedFor() {
        ::kill(pid_t(bus_.processId()), SIGSTOP);
        LogindPrivilege privilege;
        std::optional<bool> granted;
        QElapsedTimer timer;
        timer.start();
        privilege.AdjustPrivilege(SE_SHUTDOWN_PRIVILEGE, true, [&](bool g) { granted = g; });
        // Taken before the event loop runs, so it measures the call alone and not the wait for the
        // answer.
        const qint64 returned = timer.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(granted, 10000);
        ::kill(pid_t(bus_.processId()), SIGCONT);
        // Checked only after SIGCONT, so a failure here does not leave the bus stopped for the
        // tests that follow.
        QVERIFY2(returned < 100, qPrintable(QString::number(returned)));
        QCOMPARE(*granted, false);
    }

    void answers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("granted");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("challenge: the user is asked") << "challenge" << true;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("na") << "na" << false;
        QTest::newRow("unknown") << "maybe" << false;
    }
    void answers() {
        QFETCH(QString, answer);
        QFETCH(bool, granted);
        StartLogind();
        SetCanPowerOff(QStringLiteral("ret = '%1'").arg(answer));
        QCOMPARE(Granted(SE_SHUTDOWN_PRIVILEGE, true), granted);
    }

    void onlyTheShutdownPrivilege() {
        StartLogind();
        SetCanPowerOff("ret = 'yes'");
        // logind would say yes, so the refusal comes from the privilege number alone.
        QCOMPARE(Granted(SE_SHUTDOWN_PRIVILEGE + 1, true), false);
        QCOMPARE(Granted(SE_SHUTDOWN_PRIVILEGE, false), true);
    }

    void slowAnswerCountsAsNone() {
        StartLogind();
        // The mock answers yes after 4 s, but the result must be in before 3.9 s, so the refusal
        // has to come from a time limit.
        SetCanPowerOff("import time\ntime.sleep(4)\nret = 'yes'");
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Granted(SE_SHUTDOWN_PRIVILEGE, true), false);
        QVERIFY2(timer.elapsed() < 3900, qPrintable(QString::number(timer.elapsed())));
        StopLogind();
    }

  private:
    // What the privilege comes back as, once it does.
    static std::optional<bool> Granted(int privilege, bool enable) {
        LogindPrivilege power;
        std::optional<bool> granted;
        power.AdjustPrivilege(privilege, enable, [&](bool g) { granted = g; });
        // On timeout the macro executes a plain return, which would not compile in a function with
        // a result; the lambda takes it instead. An empty optional then goes back, equal to
        // neither true nor false.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(granted, 10000); }();
        return granted;
    }
    void StartLogind() {
        if (logind_.state() == QProcess::Running) {
            return;
        }
        logind_.start("/usr/bin/python3", {"-m", "dbusmock", "--template", "logind"});
        QVERIFY(logind_.waitForStarted());
        // A started process is not yet on the bus. Calls made before it owns the name would find
        // nobody.
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::systemBus().interface()->isServiceRegistered("org.freedesktop.login1"),
            20000);
    }
    void StopLogind() {
        if (logind_.state() != QProcess::NotRunning) {
            logind_.kill();
            logind_.waitForFinished();
        }
    }
    void SetCanPowerOff(const QString& code) {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                           "org.freedesktop.DBus.Mock", "AddMethod");
        // The arguments are interface, method name, input signature (none), output signature (one
        // string) and the Python body, which leaves its answer in ret.
        call << "org.freedesktop.login1.Manager"
             << "CanPowerOff"
             << ""
             << "s" << code;
        const QDBusMessage reply = QDBusConnection::systemBus().call(call);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }

    // Members are destroyed in reverse order: the mock, then the bus, then the folder that holds
    // the bus socket.
    QTemporaryDir dir_;
    QProcess bus_;
    QProcess logind_;
};

QTEST_GUILESS_MAIN(TestLogindPrivilege)
#include "test_logind_privilege.moc"
