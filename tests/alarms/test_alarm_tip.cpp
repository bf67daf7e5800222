/*
 * Drives an AlarmTip by hand: the tests call its countdown and sound ticks themselves, so thirty
 * seconds or five minutes pass in a loop. A test fills rows of table_, points tip_ at one of them,
 * builds the notice with Make() and calls ShowTip() before it ticks. The notice reaches the table,
 * the current row and the time format through host_, so the tests also see what it writes back:
 * the row's TipShown and tip_ itself. Files exist only as paths in files_.
 */
#include <QSet>
#include <QTest>

#include "alarms/alarm_scheduler.h"
#include "alarms/alarm_tip.h"
#include "alarms/table_notice_host.h"

namespace {

// AlarmTime is a fraction of a day: 7:30 is 450 minutes, 450 / 1440 = 0.3125. The note carries an
// ampersand and trailing blanks on purpose; plainNotice and takeOver expect the first kept and the
// second trimmed.
AlarmRecord Alarm(int hour, int minute, std::int32_t action, std::int32_t playtime = OneMinute) {
    AlarmRecord alarm;
    alarm.AlarmTime = (hour * 60 + minute) / 1440.0;
    alarm.Enabled = 1;
    alarm.Action = action;
    alarm.Playtime = playtime;
    alarm.Note = QStringLiteral("喝水 & rest   ");
    alarm.Sound = kDefaultAlarmSound;
    return alarm;
}

}  // namespace

// The notice's rules, driven tick by tick.
class TestAlarmTip : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. The members are assigned in
    // place because host_ is built once, with the test object, and has to see the new values.
    void init() {
        table_ = {};
        tip_ = -1;
        files_.clear();
        timeFormat_ = 1;
    }

    // With tip_ at -1 there is no row to show, so the caption keeps its initial text. A row whose
    // TipShown is already 1 is refused too, even though tip_ points at it.
    void nothingWithoutAnAlarm() {
        AlarmTip tip = Make();
        QVERIFY(!tip.ShowTip());
        QCOMPARE(tip.Caption, QStringLiteral("Alarm Tip"));
        table_[0] = Alarm(7, 30, ShowNotice);
        table_[0].TipShown = 1;
        tip_ = 0;
        QVERIFY(!tip.ShowTip());
    }

    // Format 1 is the 24-hour form and 0 the 12-hour form, where hour 19 becomes 07:30 PM.
    void caption_data() {
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("caption");
        QTest::newRow("24-hour") << 1 << 7 << "时钟名称： Default  -  定时： 07:30";
        QTest::newRow("12-hour, afternoon") << 0 << 19 << "时钟名称： Default  -  定时： 07:30 PM";
        QTest::newRow("12-hour, morning") << 0 << 7 << "时钟名称： Default  -  定时： 07:30 AM";
    }
    void caption() {
        QFETCH(int, timeFormat);
        QFETCH(int, hour);
        QFETCH(QString, caption);
        table_[0] = Alarm(hour, 30, ShutdownAction);
        tip_ = 0;
        timeFormat_ = timeFormat;
        AlarmTip tip = Make();
        QVERIFY(tip.ShowTip());
        QCOMPARE(tip.Caption, caption);
        QCOMPARE(table_[0].TipShown, 1);
    }

    void plainNotice() {
        table_[0] = Alarm(7, 30, ShowNotice);
        tip_ = 0;
        AlarmTip tip = Make();
        QVERIFY(tip.ShowTip());
        QCOMPARE(tip.LabelText, QStringLiteral("喝水 & rest"));
        QVERIFY(!tip.LabelCentred);
        QVERIFY(!tip.CountdownLayout);
        QCOMPARE(tip.ButtonText, QStringLiteral("确定"));
        QVERIFY(!tip.CountdownRuns);
        // Without a countdown a tick returns 0, which asks for no action.
        QCOMPARE(tip.CountdownTick(), 0);
    }

    void countdown_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("shut down") << 1 << "计算机即将在 29 秒后关闭！"
                                   << "计算机即将在 0 秒后关闭！";
        QTest::newRow("restart") << 2 << "计算机即将在 29 秒后重新启动！"
                                 << "计算机即将在 0 秒后重新启动！";
        QTest::newRow("lock") << 3 << "计算机即将在 29 秒后锁定！"
                              << "计算机即将在 0 秒后锁定！";
        QTest::newRow("power off") << 4 << "计算机即将在 29 秒后被强制关闭！"
                                   << "计算机即将在 0 秒后被强制关闭！";
        // These two texts have no blank before the number, unlike the other rows; the comparison
        // is exact.
        QTest::newRow("force restart") << 5 << "计算机即将在29 秒后被强制重新启动！"
                                       << "计算机即将在0 秒后被强制重新启动！";
    }
    void countdown() {
        QFETCH(int, action);
        QFETCH(QString, first);
        QFETCH(QString, last);
        table_[0] = Alarm(7, 30, action);
        tip_ = 0;
        AlarmTip tip = Make();
        QVERIFY(tip.ShowTip());
        QVERIFY(tip.CountdownRuns);
        QVERIFY(tip.CountdownLayout);
        QVERIFY(tip.LabelCentred);
        QCOMPARE(tip.CountdownTick(), 0);
        QCOMPARE(tip.LabelText, first);
        QCOMPARE(tip.ButtonText, QStringLiteral("取消 (29)"));
        // The count starts at 30 and the first tick above left 29. These 28 ticks bring it to 1,
        // still returning 0; the thirtieth reaches 0 and is the one that returns the action.
        for (int i = 2; i < 30; ++i) {
            QCOMPARE(tip.CountdownTick(), 0);
        }
        QCOMPARE(tip.ButtonText, QStringLiteral("取消 (1)"));
        QCOMPARE(tip.CountdownTick(), action);
        QCOMPARE(tip.ButtonText, QStringLiteral("取消 (0)"));
        QCOMPARE(tip.LabelText, last);
        QVERIFY(!tip.CountdownRuns);
        QCOMPARE(tip.CountdownTick(), 0);  // only once
    }

    // A plain alarm drops a countdown; another countdown starts again from 30.
    void takeOver() {
        table_[0] = Alarm(7, 30, ShutdownAction);
        table_[1] = Alarm(7, 31, ShowNotice);
        table_[2] = Alarm(7, 32, LockAction, PlayInLoop);
        tip_ = 0;
        AlarmTip tip = Make();
        QVERIFY(tip.ShowTip());
        // Leaves the first countdown at 20, so the 29 seen after the later takeover can only come
        // from a fresh start.
        for (int i = 0; i < 10; ++i) {
            tip.CountdownTick();
        }
        // Has to come before ShowTip(): it moves tip_ to the new row, and the open notice is then
        // refilled from that row, as the 07:31 caption shows.
        QCOMPARE(ProcessAlarm(table_, 1, tip_).What, AlarmDispatch::RefillNotice);
        QVERIFY(tip.ShowTip());
        QCOMPARE(table_[0].TipShown, 0);
        QVERIFY(!tip.CountdownRuns);
        QCOMPARE(tip.LabelText, QStringLiteral("喝水 & rest"));
        QCOMPARE(tip.ButtonText, QStringLiteral("确定"));
        QVERIFY(!tip.LabelCentred);
        QCOMPARE(tip.Caption, QStringLiteral("时钟名称： Default  -  定时： 07:31"));

        QCOMPARE(ProcessAlarm(table_, 2, tip_).What, AlarmDispatch::RefillNotice);
        QVERIFY(tip.ShowTip());
        tip.CountdownTick();
        QCOMPARE(tip.ButtonText, QStringLiteral("取消 (29)"));
        // The row plays in a loop, so no sound timer runs.
        QVERIFY(!tip.SoundRuns);

        // Closing gives the row back: tip_ returns to -1 and TipShown to 0, without which the row
        // would be refused as already shown.
        tip.Unload();
        QCOMPARE(tip_, -1);
        QCOMPARE(table_[2].TipShown, 0);
    }

    void playingTime_data() {
        QTest::addColumn<int>("playtime");
        QTest::addColumn<int>("seconds");  // 0: until the window closes
        QTest::newRow("1 分钟") << 0 << 60;
        QTest::newRow("2 分钟") << 1 << 120;
        QTest::newRow("3 分钟") << 2 << 180;
        QTest::newRow("5 分钟") << 3 << 300;
        QTest::newRow("循环播放") << 4 << 0;
    }
    void playingTime() {
        QFETCH(int, playtime);
        QFETCH(int, seconds);
        table_[0] = Alarm(7, 30, ShowNotice, playtime);
        tip_ = 0;
        AlarmTip tip = Make();
        QVERIFY(tip.ShowTip());
        QCOMPARE(tip.SoundRuns, seconds > 0);
        int stoppedAt = 0;
        // 400 ticks go past the longest limit, 300, so the loop ends for looped sound as well;
        // stoppedAt then stays 0, the value its row expects.
        for (int tick = 1; tick <= 400 && stoppedAt == 0; ++tick) {
            if (tip.SoundTick()) {
                stoppedAt = tick;
            }
        }
        QCOMPARE(stoppedAt, seconds);
        QVERIFY(!tip.SoundRuns);
    }

    void soundFile_data() {
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("played");
        QTest::newRow("its own file") << " /music/bell.wav "
                                      << "/music/bell.wav";
        // The NUL is appended as a QChar because a plain literal would end there and lose the x.
        QTest::newRow("cut at NUL") << QString("/music/bell.wav") + QChar(0) + "x"
                                    << "/music/bell.wav";
        QTest::newRow("Default Alarm Sound") << "Default Alarm Sound"
                                             << "/data/alarm.wav";
        QTest::newRow("a deleted file") << "/music/gone.wav"
                                        << "/data/alarm.wav";
        QTest::newRow("empty") << ""
                               << "/data/alarm.wav";
    }
    void soundFile() {
        QFETCH(QString, sound);
        QFETCH(QString, played);
        // Only the bell exists. /data/alarm.wav is not in the set, yet it is the expected
        // fallback, so the result must not depend on finding it there.
        files_ = {QStringLiteral("/music/bell.wav")};
        table_[0] = Alarm(7, 30, ShowNotice);
        table_[0].Sound = sound;
        tip_ = 0;
        AlarmTip tip = Make();
        QVERIFY(tip.ShowTip());
        QCOMPARE(tip.SoundPath, played);
    }

  private:
    AlarmTip Make() {
        // The lambda looks in files_ when it is called, so it sees the set as it is at that
        // moment. It holds this, so a notice must not outlive the test object.
        return AlarmTip({host_, QStringLiteral("/data/"),
                         [this](const QString& path) { return files_.contains(path); }});
    }

    AlarmTable table_{};
    std::int32_t tip_ = -1;
    std::int32_t timeFormat_ = 1;
    // Must stay below the three members it is built from: members are initialised in declaration
    // order.
    TableNoticeHost host_{table_, tip_, timeFormat_};
    QSet<QString> files_;
};

QTEST_APPLESS_MAIN(TestAlarmTip)
#include "test_alarm_tip.moc"
