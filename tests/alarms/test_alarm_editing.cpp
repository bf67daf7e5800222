/*
 * Checks how alarms are added, switched, deleted and listed, on a table in memory with no file or
 * window. The table tests start from an empty table and a zero count, fill them through AddAlarm,
 * then compare records, count, results or list texts. The count lives beside the table and is
 * passed with it to each call, so the two must stay in step. The deletion test runs once for each
 * row of its data function.
 */
#include <QTest>

#include "alarms/alarm_editing.h"

namespace {

// Note and Param get different texts, so a test can tell which of them AddAlarm stored.
NewAlarm At(int hour, int minute, std::int32_t action = ShowNotice) {
    NewAlarm alarm;
    alarm.Hour = hour;
    alarm.Minute = minute;
    alarm.Action = action;
    alarm.Note = QStringLiteral("note");
    alarm.Param = QStringLiteral("param");
    return alarm;
}

}  // namespace

// What the alarm page's buttons do to the table.
class TestAlarmEditing : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void addFillsTheFirstFreeSlot() {
        AlarmTable table{};
        std::int32_t count = 0;
        QCOMPARE(AddAlarm(table, count, At(7, 30)), AddAlarmResult::Added);
        QCOMPARE(AddAlarm(table, count, At(18, 0, RunFileAction)), AddAlarmResult::Added);
        QCOMPARE(count, 2);
        // Times are fractions of a day: 7:30 is 450 of 1440 minutes, or 0.3125.
        QCOMPARE(table[0].AlarmTime, 0.3125);
        QCOMPARE(table[0].Enabled, 1);
        QCOMPARE(table[0].Note, QStringLiteral("note"));
        QCOMPARE(table[1].AlarmTime, 0.75);
        QCOMPARE(table[1].Note, QStringLiteral("param"));  // the hidden box is ignored
        QCOMPARE(table[1].Reserved, (std::array<std::uint8_t, 32>{}));
    }

    void sameTimeRefused() {
        AlarmTable table{};
        std::int32_t count = 0;
        QCOMPARE(AddAlarm(table, count, At(7, 30)), AddAlarmResult::Added);
        // Switches the first alarm off, so the refusal below shows that a disabled alarm still
        // holds its minute, even against another action.
        QVERIFY(SetAlarm(table, count, {true}, false));
        QCOMPARE(AddAlarm(table, count, At(7, 30, LockAction)), AddAlarmResult::TimeExists);
        // A file from elsewhere with the same minute in another rounding.
        table[0].AlarmTime = (7 * 60 + 31) / 1440.0;
        QCOMPARE(AddAlarm(table, count, At(7, 31)), AddAlarmResult::TimeExists);
        QCOMPARE(count, 1);
    }

    void fullTableRefused() {
        AlarmTable table{};
        std::int32_t count = 0;
        // The 128 alarms take the minutes from 00:00 to 02:07, all different, and 23:59 is free
        // too, so the last refusal can only come from the full table.
        for (int i = 0; i < 128; ++i) {
            QCOMPARE(AddAlarm(table, count, At(i / 60, i % 60)), AddAlarmResult::Added);
        }
        QCOMPARE(AddAlarm(table, count, At(23, 59)), AddAlarmResult::TableFull);
        QCOMPARE(count, 128);
    }

    void longTextsCut() {
        AlarmTable table{};
        std::int32_t count = 0;
        NewAlarm alarm = At(1, 0, RunFileAction);
        // One character more than is kept. With RunFileAction the Param text is the one stored,
        // and it lands in Note.
        alarm.Param = QString(256, QLatin1Char('p'));
        AddAlarm(table, count, alarm);
        QCOMPARE(table[0].Note.size(), 255);
    }

    void deleteTicked_data() {
        QTest::addColumn<std::vector<bool>>("ticked");
        QTest::addColumn<int>("tipBefore");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("tipAfter");
        QTest::newRow("two of four") << std::vector<bool>{false, true, false, true} << -1
                                     << QStringList{"00:00 - 已启用", "02:00 - 已启用"} << -1;
        // The notice belongs to index 2; deleting index 0 shifts its alarm to index 1, and the
        // notice must follow.
        QTest::newRow("the notice's alarm moves up")
            << std::vector<bool>{true, false, false, false} << 2
            << QStringList{"01:00 - 已启用", "02:00 - 已启用", "03:00 - 已启用"} << 1;
        // Three ticks for four alarms: the one without a tick, 03:00, stays. The notice's own
        // alarm goes, so its index becomes -1.
        QTest::newRow("the notice's alarm deleted")
            << std::vector<bool>{false, false, true} << 2
            << QStringList{"00:00 - 已启用", "01:00 - 已启用", "03:00 - 已启用"} << -1;
        QTest::newRow("all") << std::vector<bool>(4, true) << -1 << QStringList() << -1;
    }
    void deleteTicked() {
        QFETCH(std::vector<bool>, ticked);
        QFETCH(int, tipBefore);
        QFETCH(QStringList, left);
        QFETCH(int, tipAfter);
        AlarmTable table{};
        std::int32_t count = 0;
        for (int hour = 0; hour < 4; ++hour) {
            // Each alarm's hour equals its index, so the texts left over tell which records
            // survived and in what order.
            AddAlarm(table, count, At(hour, 0));
        }
        std::int32_t tip = tipBefore;
        // The result is the number deleted: with two texts left of four alarms, it must be 2.
        QCOMPARE(DeleteAlarm(table, count, ticked, tip), 4 - int(left.size()));
        QCOMPARE(count, left.size());
        QCOMPARE(AlarmListTexts(table, count, 1), left);
        QCOMPARE(tip, tipAfter);
        // The first slot after the remaining alarms must be blank again, with nothing left behind
        // by the records that moved up.
        QCOMPARE(table[static_cast<std::size_t>(count)], AlarmRecord{});
    }

    void listTexts() {
        AlarmTable table{};
        std::int32_t count = 0;
        AddAlarm(table, count, At(0, 5));
        AddAlarm(table, count, At(12, 5));
        AddAlarm(table, count, At(23, 59));
        SetAlarm(table, count, {false, true}, false);
        // In the 12-hour form both hour 0 and hour 12 read 12, so only AM and PM tell the first
        // two apart.
        QCOMPARE(AlarmListTexts(table, count, 0),
                 (QStringList{"12:05 AM - 已启用", "12:05 PM - 已禁用", "11:59 PM - 已启用"}));
        QCOMPARE(AlarmListTexts(table, count, 1),
                 (QStringList{"00:05 - 已启用", "12:05 - 已禁用", "23:59 - 已启用"}));
        table[2].Enabled = 7;  // no item for a value the page never writes
        // The count is still 3, so the list can be shorter than the count.
        QCOMPARE(AlarmListTexts(table, count, 1).size(), 2);
    }

    void setOnlyTheTicked() {
        AlarmTable table{};
        std::int32_t count = 0;
        AddAlarm(table, count, At(1, 0));
        AddAlarm(table, count, At(2, 0));
        // With nothing ticked the result is false, and the first alarm's Enabled is still 1
        // afterwards.
        QVERIFY(!SetAlarm(table, count, {false, false}, false));
        QVERIFY(SetAlarm(table, count, {false, true, true}, false));  // past the end: ignored
        QCOMPARE(table[0].Enabled, 1);
        QCOMPARE(table[1].Enabled, 0);
        // The third tick points at this unused slot, which must stay blank.
        QCOMPARE(table[2], AlarmRecord{});
    }

    void hourItems() {
        const QStringList items = AlarmHourItems();
        QCOMPARE(items.size(), 24);
        // Midnight and noon both show 12 and differ by the prefix; the 24-hour number stands in
        // parentheses.
        QCOMPARE(items.at(0), QStringLiteral("上午12 (00)"));
        QCOMPARE(items.at(1), QStringLiteral("上午01 (01)"));
        QCOMPARE(items.at(12), QStringLiteral("下午12 (12)"));
        QCOMPARE(items.at(23), QStringLiteral("下午11 (23)"));
    }
};

QTEST_APPLESS_MAIN(TestAlarmEditing)
#include "test_alarm_editing.moc"
