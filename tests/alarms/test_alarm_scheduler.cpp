/*
 * Drives the alarm logic without a running clock, a window or a sound: times are handed in as
 * values. AlarmDue gives the table index that fires at a time, or -1, and keeps the minute in the
 * optional passed to it, so the ticks of one sequence must share that variable. ProcessAlarm takes
 * the index of a due alarm, updates the index of the open notice and the TipShown marks, and
 * returns the step to carry out.
 */
#include <QTest>
#include <algorithm>

#include "alarms/alarm_scheduler.h"
#include "timezones/zone_time.h"

namespace {

// The time is a fraction of a day without a date: 07:30 is 450 / 1440 = 0.3125.
AlarmRecord Alarm(int hour, int minute, std::int32_t action = ShowNotice,
                  std::int32_t enabled = 1) {
    AlarmRecord alarm;
    alarm.AlarmTime = (hour * 60 + minute) / 1440.0;
    alarm.Enabled = enabled;
    alarm.Action = action;
    return alarm;
}

OleDate At(int day, int hour, int minute, int second = 0) {
    return OleDate::FromParts(2026, 3, day, hour, minute, second);
}

}  // namespace

// The scheduling step driven by the zone time a test gives it, tick by tick.
class TestAlarmScheduler : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firesOnceInItsMinuteAndAgainNextDay() {
        AlarmTable table{};
        table[0] = Alarm(7, 30);
        std::optional<LastAlarmMinute> last;
        struct Tick {
            OleDate Time;
            std::int32_t Fired;
        };
        // The order matters, as each tick sees what the one before left in last: 07:30:00 fires,
        // the rest of that minute is silent, and the same minute a day later fires again.
        const Tick ticks[] = {
            {At(10, 7, 29, 59), -1}, {At(10, 7, 30, 0), 0},   {At(10, 7, 30, 1), -1},
            {At(10, 7, 30, 59), -1}, {At(10, 7, 31, 0), -1},  {At(11, 7, 29, 59), -1},
            {At(11, 7, 30, 0), 0},   {At(11, 7, 30, 30), -1},
        };
        for (const Tick& tick : ticks) {
            QCOMPARE(AlarmDue(table, 1, tick.Time, last), tick.Fired);
        }
    }

    // Noon alarms whose OLE time has a date part or rounds to the minute still count.
    void onlyHourAndMinuteCount() {
        AlarmTable table{};
        table[0].Enabled = 1;
        // An exact comparison with 0.5 would miss this value twice over, by its 45000 days and by
        // its 0.2 seconds.
        table[0].AlarmTime = 45000.5 + 0.2 / 86400;  // a date, and 12:00:00.2
        std::optional<LastAlarmMinute> last;
        QCOMPARE(AlarmDue(table, 1, At(10, 12, 0, 0), last), 0);
    }

    // The UTC+09:00 clock on a UTC+08:00 machine: an 08:00 alarm at 07:00 machine time.
    void byTheClocksZone() {
        AlarmTable table{};
        table[0] = Alarm(8, 0);
        ClockSettings settings;
        // The clock's bias counts minutes ahead of UTC, while the machine's, -480, has the
        // opposite sign. 07:00 on the machine is 23:00 UTC the day before, hence 08:00 on the
        // clock.
        settings.ZoneBiasMinutes = 540;
        std::optional<LastAlarmMinute> last;
        const OleDate machine7 = At(10, 7, 0, 0);
        QCOMPARE(
            AlarmDue(table, 1, ComputeZoneTime(machine7.AddSeconds(-1), -480, 0, settings), last),
            -1);
        QCOMPARE(AlarmDue(table, 1, ComputeZoneTime(machine7, -480, 0, settings), last), 0);
        QCOMPARE(AlarmDue(table, 1, ComputeZoneTime(At(10, 8, 0, 0), -480, 0, settings), last), -1);
    }

    void whichAlarmFires_data() {
        QTest::addColumn<QList<AlarmRecord>>("alarms");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("fired");
        QTest::newRow("disabled") << QList<AlarmRecord>{Alarm(9, 0, 0, 0)} << 1 << -1;
        QTest::newRow("marked for deletion") << QList<AlarmRecord>{Alarm(9, 0, 0, -1)} << 1 << -1;
        // The later alarm of the same minute loses its turn, as the second call in whichAlarmFires
        // shows.
        QTest::newRow("two in one minute: the first")
            << QList<AlarmRecord>{Alarm(8, 59), Alarm(9, 0, 1), Alarm(9, 0, 0)} << 3 << 1;
        QTest::newRow("a disabled one passed over")
            << QList<AlarmRecord>{Alarm(9, 0, 0, 0), Alarm(9, 0, 3)} << 2 << 1;
        QTest::newRow("beyond AlarmCount")
            << QList<AlarmRecord>{Alarm(8, 0), Alarm(9, 0)} << 1 << -1;
        QTest::newRow("AlarmCount 0") << QList<AlarmRecord>{Alarm(9, 0)} << 0 << -1;
    }
    void whichAlarmFires() {
        QFETCH(QList<AlarmRecord>, alarms);
        QFETCH(int, count);
        QFETCH(int, fired);
        AlarmTable table{};
        std::copy(alarms.begin(), alarms.end(), table.begin());
        std::optional<LastAlarmMinute> last;
        QCOMPARE(AlarmDue(table, count, At(10, 9, 0, 0), last), fired);
        // The minute is remembered when an alarm fires, not on a tick that finds none.
        QCOMPARE(last.has_value(), fired >= 0);
        // Once an alarm fired, the rest of the minute stays silent.
        QCOMPARE(AlarmDue(table, count, At(10, 9, 0, 1), last), -1);
    }

    void processAlarm_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("openTip");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("tipAfter");
        QTest::newRow("notice, none open") << 0 << -1 << int(AlarmDispatch::ShowNotice) << 1;
        QTest::newRow("countdown takes over an open notice")
            << 2 << 0 << int(AlarmDispatch::RefillNotice) << 1;
        QTest::newRow("run a file leaves the open notice alone")
            << 6 << 0 << int(AlarmDispatch::OpenFile) << 0;
        QTest::newRow("run a file, none open") << 6 << -1 << int(AlarmDispatch::OpenFile) << -1;
        QTest::newRow("unknown action") << 9 << 0 << int(AlarmDispatch::Nothing) << 0;
    }
    // Alarm 0 is the one whose notice may be open, alarm 1 the one now due; an openTip of -1 means
    // that no notice is open.
    void processAlarm() {
        QFETCH(int, action);
        QFETCH(int, openTip);
        QFETCH(int, step);
        QFETCH(int, tipAfter);
        AlarmTable table{};
        table[0] = Alarm(7, 0, 1);
        table[0].TipShown = openTip == 0 ? 1 : 0;
        table[1] = Alarm(7, 1, action);
        // The target has to end at the null character and lose its outer blanks, while the blank
        // inside the address stays.
        table[1].Note =
            QStringLiteral("  https://example.org/a b  ") + QChar(0) + QStringLiteral("junk");
        std::int32_t tip = openTip;
        const AlarmDispatch dispatch = ProcessAlarm(table, 1, tip);
        QCOMPARE(int(dispatch.What), step);
        QCOMPARE(tip, tipAfter);
        if (step == AlarmDispatch::OpenFile) {
            QCOMPARE(dispatch.Target, QStringLiteral("https://example.org/a b"));
        }
        // A refill hands the open notice over to alarm 1, so alarm 0 loses its mark; opening a
        // file or doing nothing leaves the mark as it was.
        const bool oldGaveUp = step == AlarmDispatch::RefillNotice;
        QCOMPARE(table[0].TipShown, openTip == 0 && !oldGaveUp ? 1 : 0);
    }
};

QTEST_APPLESS_MAIN(TestAlarmScheduler)
#include "test_alarm_scheduler.moc"
