// A clock's first start on machines in real zones (TZ with the system's zone
// data), at a moment the test picks: the row it takes, and what it shows later.
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/clock_app.h"
#include "app/settings_steps.h"
#include "app/zone_time_steps.h"
#include "window/local_time.h"

namespace {

std::time_t Utc(int y, int mo, int d, int h) {
    return static_cast<std::time_t>(OleDate::FromParts(y, mo, d, h).Seconds() -
                                    kUnixEpochOleSeconds);
}

// The machine's own clock and zone readings, at the test's moment.
class MachineAt : public LocalTimeSource {
  public:
    std::time_t Moment = 0;
    OleDate LocalNow() override { return system_.LocalAt(Moment); }
    LocalZoneInfo ZoneInfoNow() override { return system_.ZoneInfoAt(Moment); }
    std::int64_t EpochMilliseconds() override { return std::int64_t{Moment} * 1000; }
    std::optional<std::int32_t> OffsetAt(std::int64_t utcSeconds) override {
        return system_.OffsetAt(utcSeconds);
    }
    const SystemLocalTime& System() const { return system_; }

  private:
    SystemLocalTime system_;
};

}  // namespace

class TestFirstStartZone : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() { qunsetenv("TZ"); }

    void firstStartTakesTheRowOfTheMachinesRules_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("timeStandard");
        QTest::newRow("Berlin in July") << QByteArray("Europe/Berlin") << 7 << 37 << 2;
        QTest::newRow("Berlin in January") << QByteArray("Europe/Berlin") << 1 << 37 << 2;
        QTest::newRow("New York, not Bogota") << QByteArray("America/New_York") << 7 << 15 << 2;
        QTest::newRow("UTC, not Casablanca") << QByteArray("UTC") << 1 << 34 << 2;
        // No row keeps Lord Howe's half-hour summer, nor its +10:30: row 0, as before.
        QTest::newRow("Lord Howe") << QByteArray("Australia/Lord_Howe") << 1 << 0 << 0;
    }
    void firstStartTakesTheRowOfTheMachinesRules() {
        QFETCH(QByteArray, zone);
        QFETCH(int, month);
        QFETCH(int, row);
        QFETCH(int, timeStandard);
        qputenv("TZ", zone);
        PlatformServices services = CreatePlatformServices();
        auto owned = std::make_unique<MachineAt>();
        MachineAt& machine = *owned;
        machine.Moment = Utc(2026, month, 10, 9);
        services.Time = std::move(owned);
        ClockApp app(std::move(services));
        app.ClockName =
            QStringLiteral("First start %1 %2").arg(QString::fromLatin1(zone)).arg(month);
        InitTimeZoneTable(app.ZoneTable);
        app.LocalBiasMinutes = ReadLocalBias(machine, app.LocalZoneState);
        LoadClockSettings(app);
        QCOMPARE(app.TimeZoneIndex, row);
        QCOMPARE(app.Settings.TimeStandard, timeStandard);
        if (timeStandard != kTimeStandardAuto) {
            return;
        }
        // The machine's own time in the following January and July, daylight or not.
        for (const int later : {1, 7}) {
            machine.Moment = Utc(2027, later, 20, 15);
            QCOMPARE(ReadZoneTime(app), machine.System().LocalAt(machine.Moment));
        }
    }
};

QTEST_GUILESS_MAIN(TestFirstStartZone)
#include "test_first_start_zone.moc"
