#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

#include "platform/linux/sqlite_store.h"
#include "settings/registry.h"

// A clock killed while it saves (the session ending, the machine losing power)
// leaves either the record before or the record it was saving, never a mix.
class TestRecordSaveKills : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void killsNeverLeaveHalfARecord() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("registry.sqlite3");
        const QString saver = qEnvironmentVariable("QUORV_BUILD_DIR") + "/record_saver";
        QRandomGenerator random(11);
        int lastRound = 0;
        for (int kill = 0; kill < 200; ++kill) {
            QProcess process;
            process.start(saver, {file});
            QVERIFY(process.waitForStarted());
            // Killed some time after the save of a round between the first and the
            // fourth began.
            const QByteArray wanted = "saving " + QByteArray::number(random.bounded(1, 5)) + '\n';
            QByteArray said;
            while (!said.contains(wanted)) {
                QVERIFY(process.waitForReadyRead(10000));
                said += process.readAllStandardOutput();
            }
            // The moment of the kill is the experiment: anywhere within the next saves.
            QThread::usleep(random.bounded(20000));
            ::kill(pid_t(process.processId()), SIGKILL);
            QVERIFY(process.waitForFinished(10000));

            SqliteStore store(file);
            const QList<RawNamedValue> values = store.Values("Software\\Quorv Clock\\Killed");
            if (values.isEmpty()) {
                continue;  // killed before the first save landed
            }
            QCOMPARE(values.size(), 25);
            Registry registry(store);
            const QString key = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\Killed";
            const int round = registry.ReadRegValue(key, "TimeZoneIndex").AsNumber();
            QVERIFY(round >= 1);
            for (const RawNamedValue& value : values) {
                const int number = registry.ReadRegValue(key, value.name).AsNumber();
                QCOMPARE(number, value.name == "Enable" ? 1 : round);
            }
            lastRound = round;
        }
        QVERIFY(lastRound > 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordSaveKills)
#include "test_record_save_kills.moc"
