/*
 * Checks that a failed load or save shows a warning box, and that success shows none. A call under
 * test blocks in its message box, so init queues Answer beforehand; it runs in the box's own event
 * loop, notes what the box says in shown_ and closes it, which lets the call return.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "alarms/alarm_file_messages.h"
#include "alarms/alarm_fixture.h"

// The messages of a failed load or save, answered as a user would.
class TestAlarmFileMessages : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        shown_.clear();
        // Answers the message box that the call under test shows and waits on.
        QTimer::singleShot(0, this, &TestAlarmFileMessages::Answer);
    }

    void saveFailureSaysSoAndKeepsTheTable() {
        AlarmTable table{};
        table[0].Enabled = 1;
        table[0].Note = QStringLiteral("x");
        const AlarmTable before = table;
        QVERIFY(!SaveAlarmsOrWarn(dir_.filePath("missing/Default.cfg"), table, 1));
        QCOMPARE(shown_, QStringList{"Quorv Clock|保存配置文件失败！|warning"});
        QVERIFY(table == before);
    }

    void loadFailureSaysSoAndKeepsWhatWasRead() {
        QByteArray bytes;
        for (int i = 0; i < 129; ++i) {
            bytes += RecordFixture().Bytes();
        }
        QFile file(dir_.filePath("Many.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        AlarmTable table{};
        std::int32_t count = 0;
        LoadAlarmsOrWarn(file.fileName(), table, count);
        QCOMPARE(shown_, QStringList{"Quorv Clock|读取配置文件失败！ |warning"});
        QCOMPARE(count, 128);
    }

    void noMessageWhenAllIsWell() {
        AlarmTable table{};
        std::int32_t count = 3;
        // The file does not exist, which counts as no alarms, and saving none succeeds without it.
        LoadAlarmsOrWarn(dir_.filePath("None.cfg"), table, count);
        QVERIFY(SaveAlarmsOrWarn(dir_.filePath("None.cfg"), table, 0));
        QCOMPARE(count, 0);
        QTest::qWait(0);  // the answer finds nothing to answer
        QCOMPARE(shown_, QStringList());
    }

  private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Joined into one string so that a single comparison covers title, text and icon; the
        // blank that ends the load message is part of its text.
        shown_ << box->windowTitle() + "|" + box->text() + "|" +
                      (box->icon() == QMessageBox::Warning ? "warning" : "other");
        box->accept();
    }

    QTemporaryDir dir_;
    QStringList shown_;
};

QTEST_MAIN(TestAlarmFileMessages)
#include "test_alarm_file_messages.moc"
