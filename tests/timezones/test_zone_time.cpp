/*
 * Checks the arithmetic that turns the machine's local time into the clock's zone time, on plain
 * numbers without reading the system's zone. GetLocalBias supplies the bias and daylight state
 * that ZoneTimeShiftMinutes takes beside the settings.
 */
#include <QTest>

#include "timezones/zone_time.h"

// The rule in numbers; tests/platform/test_local_time.cpp runs it on real zones.
class TestZoneTime : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The two biases have opposite signs: localBias is UTC minus local time (-480 at UTC+08:00),
    // zoneBias is the zone's offset from UTC. The shift is their sum, less 60 when localState is
    // 2, plus 60 when timeStandard is 1. The second row gives -60 + 480 - 60 = 360.
    void minutesAddedToLocalTime_data() {
        QTest::addColumn<int>("localBias");
        QTest::addColumn<int>("localState");
        QTest::addColumn<int>("zoneBias");
        QTest::addColumn<int>("timeStandard");
        QTest::addColumn<int>("minutes");
        QTest::newRow("UTC+08:00 machine, clock at -300 in daylight time")
            << -480 << 0 << -300 << 1 << -720;
        QTest::newRow("UTC+01:00 machine in daylight time, clock at 480")
            << -60 << 2 << 480 << 0 << 360;
        QTest::newRow("UTC-05:00 machine in standard time, clock at 480")
            << 300 << 1 << 480 << 0 << 780;
        QTest::newRow("both in daylight time: the hours cancel") << -60 << 2 << 60 << 1 << 0;
        // A failed zone read counts as not daylight.
        QTest::newRow("zone unknown, clock in daylight time") << 0 << -1 << 480 << 1 << 540;
        QTest::newRow("only 1 means daylight time") << -480 << 0 << 480 << 2 << 0;
    }
    void minutesAddedToLocalTime() {
        QFETCH(int, localBias);
        QFETCH(int, localState);
        QFETCH(int, zoneBias);
        QFETCH(int, timeStandard);
        QFETCH(int, minutes);
        ClockSettings settings;
        settings.ZoneBiasMinutes = zoneBias;
        settings.TimeStandard = timeStandard;
        QCOMPARE(ZoneTimeShiftMinutes(localBias, localState, settings), minutes);
    }

    void getLocalBiasDropsTheBiasOfAFailedRead() {
        // A value that no read below reports, so a state left unwritten would show.
        std::int32_t state = 7;
        QCOMPARE(GetLocalBias(LocalZoneInfo{-480, 0}, state), -480);
        QCOMPARE(state, 0);
        QCOMPARE(GetLocalBias(LocalZoneInfo{300, 2}, state), 300);
        QCOMPARE(state, 2);
        // State -1 marks the failed read: the bias becomes 0, but the state is still passed on.
        QCOMPARE(GetLocalBias(LocalZoneInfo{-480, -1}, state), 0);
        QCOMPARE(state, -1);
    }
};

QTEST_APPLESS_MAIN(TestZoneTime)
#include "test_zone_time.moc"
