// A clock on "自动" for Berlin, in this process on the test environment's X
// server, across the night of 2026-10-25, when Berlin's clocks go back from
// 03:00 to 02:00 at 01:00 UTC. The machine is on UTC; its time comes from
// libfaketime, from 00:27 UTC on (three minutes, three seconds of ours, to start
// the clock before the first 02:30) at sixty seconds a second (ctest sets it up),
// so that the hour from the first 02:30 to the second passes in a minute.
#include <QtTest>
#include <ctime>
#include <memory>
#include <vector>

#include "alarms/alarm_notice.h"
#include "app/clock_app.h"
#include "support/running_clock.h"

namespace {

// Libfaketime runs the monotonic clock, which timers and test timeouts count, at
// the same speed: a wait of `realMs` takes that many milliseconds of its time.
constexpr int kFakeSpeed = 60;
constexpr int FakeMs(int realMs) {
    return realMs * kFakeSpeed;
}

QString Text(const OleDate& d) {
    return FormatOleDate(d, OleDateFormat::Time24);
}

}  // namespace

class TestDaylightChange : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void stepsBackAnHourAndTheAlarmRingsOnce() {
        const std::time_t start = std::time(nullptr);
        if (start < 1792886400 || start > 1792888140) {  // 2026-10-25 00:00 to 00:29 UTC
            QSKIP("not under the libfaketime set-up of ctest");
        }
        const QString name = QStringLiteral("Berlin");
        auto app = std::make_unique<ClockApp>(CreatePlatformServices());
        for (const auto& [value, number] :
             {std::pair{"Enable", 1}, {"TimeZoneIndex", 37}, {"TimeStandard", 2}}) {
            app->Reg.WriteRegValue(ClockRegistryPath(name), QString::fromLatin1(value),
                                   QString::number(number), REG_DWORD);
        }
        StartClockInProcess(*app, name);
        AlarmRecord& alarm = app->Alarms[0];
        alarm.AlarmTime = 2.5 / 24;  // 02:30, a notice without sound
        alarm.Enabled = 1;
        alarm.Action = ShowNotice;
        app->AlarmCount = 1;

        // The face's zone time at each second's frame, and the notices that
        // opened (each closed at once, so that another would open anew).
        std::vector<OleDate> shown;
        int notices = 0;
        bool noticeOpen = false;
        bool steppedBack = false;
        ClockWindow& window = *app->Window;
        connect(&window, &ClockWindow::SecondTick, this, [&] {
            shown.push_back(window.CurrentZoneTime());
            steppedBack |= shown.size() > 1 && shown.back() < shown[shown.size() - 2];
            notices += !app->Notice.isNull() && !noticeOpen;
            noticeOpen = !app->Notice.isNull();
            if (noticeOpen) {
                app->Notice->close();
            }
        });
        window.show();

        QTRY_COMPARE_WITH_TIMEOUT(notices, 1, FakeMs(30000));
        const OleDate secondHalfPast = OleDate::FromParts(2026, 10, 25, 2, 31);
        QTRY_VERIFY_WITH_TIMEOUT(steppedBack && shown.back() >= secondHalfPast, FakeMs(80000));
        // 02:30 came twice; the alarm rang at the first.
        QCOMPARE(notices, 1);

        // One step back, from 02:59:59 to 02:00:00: at 01:00:00 UTC and not a second
        // off (the frame of a second the machine was too busy for may be missing).
        int steps = 0;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const std::int64_t moved = shown[i].Seconds() - shown[i - 1].Seconds();
            if (moved >= 0) {
                continue;
            }
            ++steps;
            QCOMPARE(shown[i - 1].Day(), 25);
            QVERIFY2(Text(shown[i - 1]) <= QStringLiteral("02:59:59") &&
                         Text(shown[i]) >= QStringLiteral("02:00:00") && moved + 3600 <= 5,
                     qPrintable(Text(shown[i - 1]) + " to " + Text(shown[i])));
        }
        QCOMPARE(steps, 1);

        FreeClockTools(*app);
        FreeClockButtons(*app);
    }
};

QTEST_MAIN(TestDaylightChange)
#include "test_daylight_change.moc"
