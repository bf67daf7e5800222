#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "timezones/time_zone_table.h"
#include "timezones/zone_time.h"
#include "window/local_time.h"

namespace {

// The system clock's second as the clock reads it: time() may come from a coarser
// clock that turns a few milliseconds later.
std::time_t RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

constexpr std::int64_t kUnixEpochSeconds = 25569LL * 86400;

// "2024/07/15 12:00:00" in UTC as a moment.
std::time_t Utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return static_cast<std::time_t>(OleDate::FromParts(y, mo, d, h, mi, s).Seconds() -
                                    kUnixEpochSeconds);
}

QString Text(const OleDate& d) {
    return FormatOleDate(d, OleDateFormat::YearMonthDay) + u' ' +
           FormatOleDate(d, OleDateFormat::Time24);
}

}  // namespace

// The machine's zone read from real system zones (tzdata) through TZ, at given moments.
class TestLocalTime : public QObject {
    Q_OBJECT
  private:
    QByteArray savedTz_;
    bool hadTz_ = false;
    TimeZoneTable table_;
    SystemLocalTime system_;

  private Q_SLOTS:
    void initTestCase() {
        hadTz_ = qEnvironmentVariableIsSet("TZ");
        savedTz_ = qgetenv("TZ");
        InitTimeZoneTable(table_);
    }
    void cleanup() {
        if (hadTz_) {
            qputenv("TZ", savedTz_);
        } else {
            qunsetenv("TZ");
        }
    }

    // Bias and state as reported, and what a clock started for the first time on
    // that machine takes: its row, its time standard, and that it then shows the
    // machine's own time (or UTC, when no row has the machine's offset).
    void machineZoneAndNewClock_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("moment");
        QTest::addColumn<int>("bias");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("timeStandard");
        const qint64 jan = Utc(2024, 1, 15, 12, 0, 7);
        const qint64 jul = Utc(2024, 7, 15, 12, 0, 7);
        QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai") << jul << -480 << 0 << 74 << 0;
        QTest::newRow("UTC") << QByteArray("UTC") << jan << 0 << 0 << 33 << 0;
        QTest::newRow("New York, January")
            << QByteArray("America/New_York") << jan << 300 << 1 << 14 << 0;
        QTest::newRow("New York, July")
            << QByteArray("America/New_York") << jul << 300 << 2 << 14 << 1;
        QTest::newRow("Berlin, January")
            << QByteArray("Europe/Berlin") << jan << -60 << 1 << 37 << 0;
        // The standard bias, not the summer offset.
        QTest::newRow("Berlin, July") << QByteArray("Europe/Berlin") << jul << -60 << 2 << 37 << 1;
        QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << jan << -345 << 0 << 67 << 0;
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << jul << -330 << 0 << 65 << 0;
        QTest::newRow("Adelaide, January (summer)")
            << QByteArray("Australia/Adelaide") << jan << -570 << 2 << 83 << 1;
        QTest::newRow("Adelaide, July")
            << QByteArray("Australia/Adelaide") << jul << -570 << 1 << 83 << 0;
        QTest::newRow("Caracas today")
            << QByteArray("America/Caracas") << jan << 240 << 0 << 18 << 0;
        QTest::newRow("a rule at -04:30")
            << QByteArray("<-0430>4:30") << jan << 270 << 0 << 17 << 0;
        // The zone data calls Irish summer time standard and winter time a negative
        // daylight time; read naively, the clock would be two hours off all winter.
        QTest::newRow("Dublin, January") << QByteArray("Europe/Dublin") << jan << 0 << 1 << 33 << 0;
        QTest::newRow("Dublin, July") << QByteArray("Europe/Dublin") << jul << 0 << 2 << 33 << 1;
        QTest::newRow("Casablanca, outside Ramadan")
            << QByteArray("Africa/Casablanca") << jan << 0 << 2 << 33 << 1;
        // No row has +14:00: the new clock keeps row 0 and shows UTC.
        QTest::newRow("Kiritimati")
            << QByteArray("Pacific/Kiritimati") << jan << -840 << 0 << -1 << 0;
        QTest::newRow("TZ empty means UTC") << QByteArray("") << jan << 0 << 0 << 33 << 0;
        QTest::newRow("zone that cannot be read")
            << QByteArray("Nowhere/Bogus") << jan << 0 << -1 << 33 << 0;
    }
    void machineZoneAndNewClock() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, moment);
        QFETCH(int, bias);
        QFETCH(int, state);
        QFETCH(int, row);
        QFETCH(int, timeStandard);
        qputenv("TZ", zone);

        const LocalZoneInfo info = system_.ZoneInfoAt(static_cast<std::time_t>(moment));
        QCOMPARE(info, (LocalZoneInfo{bias, state}));

        std::int32_t localState = 0;
        const std::int32_t localBias = GetLocalBias(info, localState);
        ClockSettings settings;
        std::int32_t index = 0;
        ChooseRowForNewClock(table_, LocalZoneInfo{localBias, localState}, settings, index);
        QCOMPARE(index, row < 0 ? 0 : row);
        QCOMPARE(settings.TimeStandard, timeStandard);
        QCOMPARE(settings.ZoneBiasMinutes, row < 0 ? 0 : table_[row].Minutes);

        const OleDate local = system_.LocalAt(static_cast<std::time_t>(moment));
        const OleDate utc = OleDate::FromSeconds(kUnixEpochSeconds + moment);
        QCOMPARE(Text(ComputeZoneTime(local, localBias, localState, settings)),
                 Text(row < 0 ? utc : local));
    }

    // A clock on another row shows that zone's time, the date rolling with it.
    void zoneTimeOnRealMachines_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("moment");
        QTest::addColumn<QString>("local");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("timeStandard");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTC+08:00 machine, clock on row 15 in daylight time")
            << QByteArray("Asia/Shanghai") << qint64(Utc(2024, 7, 15, 12, 0, 5))
            << "2024/07/15 20:00:05" << 15 << 1 << "2024/07/15 08:00:05";
        QTest::newRow("UTC+01:00 machine in daylight time, clock on row 74")
            << QByteArray("Europe/Berlin") << qint64(Utc(2024, 7, 15, 8, 0))
            << "2024/07/15 10:00:00" << 74 << 0 << "2024/07/15 16:00:00";
        QTest::newRow("UTC-05:00 machine, clock on row 74: the next day")
            << QByteArray("America/New_York") << qint64(Utc(2024, 1, 16, 1, 0))
            << "2024/01/15 20:00:00" << 74 << 0 << "2024/01/16 09:00:00";
        QTest::newRow("back over New Year")
            << QByteArray("Asia/Shanghai") << qint64(Utc(2023, 12, 31, 19, 0))
            << "2024/01/01 03:00:00" << 15 << 0 << "2023/12/31 14:00:00";
        QTest::newRow("forward over the leap day")
            << QByteArray("America/New_York") << qint64(Utc(2024, 2, 29, 4, 59, 59))
            << "2024/02/28 23:59:59" << 33 << 0 << "2024/02/29 04:59:59";
        QTest::newRow("Kathmandu from a whole-hour machine")
            << QByteArray("Asia/Shanghai") << qint64(Utc(2024, 3, 1, 4, 0)) << "2024/03/01 12:00:00"
            << 67 << 0 << "2024/03/01 09:45:00";
        QTest::newRow("Caracas from a machine in daylight time")
            << QByteArray("Europe/Berlin") << qint64(Utc(2024, 7, 15, 10, 0))
            << "2024/07/15 12:00:00" << 17 << 0 << "2024/07/15 05:30:00";
    }
    void zoneTimeOnRealMachines() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, moment);
        QFETCH(QString, local);
        QFETCH(int, row);
        QFETCH(int, timeStandard);
        QFETCH(QString, shown);
        qputenv("TZ", zone);

        const OleDate now = system_.LocalAt(static_cast<std::time_t>(moment));
        QCOMPARE(Text(now), local);
        std::int32_t state = 0;
        const std::int32_t bias =
            GetLocalBias(system_.ZoneInfoAt(static_cast<std::time_t>(moment)), state);
        ClockSettings settings;
        QVERIFY(ApplyTimeZoneRow(table_, row, settings));
        settings.TimeStandard = timeStandard;
        QCOMPARE(Text(ComputeZoneTime(now, bias, state, settings)), shown);
    }

    void zoneFilesThatCannotBeRead() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile junk(dir.filePath(QStringLiteral("junk")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a zone file\n");
        junk.close();
        const std::time_t moment = Utc(2024, 7, 15, 12, 0);
        for (const QByteArray& zone : {QFile::encodeName(junk.fileName()),
                                       QFile::encodeName(dir.filePath(QStringLiteral("none"))),
                                       QByteArray("Asia"), QByteArray("garbage")}) {
            qputenv("TZ", zone);
            QCOMPARE(system_.ZoneInfoAt(moment), (LocalZoneInfo{0, -1}));
        }
        qputenv("TZ", ":Asia/Shanghai");
        QCOMPARE(system_.ZoneInfoAt(moment), (LocalZoneInfo{-480, 0}));
        qputenv("TZ", "/usr/share/zoneinfo/America/New_York");
        QCOMPARE(system_.ZoneInfoAt(moment), (LocalZoneInfo{300, 2}));
    }

    // The zone is asked every second, and what was worked out for it is kept; it
    // must still follow a zone file replaced under the same TZ, within two
    // seconds (the file is not looked at every second), and the change to and
    // from daylight time within the hour. (The C library itself reads a file
    // named by an unchanged TZ only once; /etc/localtime it checks at every call.)
    void answersFollowTheZone() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString zone = dir.filePath(QStringLiteral("zone"));
        const QString next = dir.filePath(QStringLiteral("next"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Shanghai"), zone));
        qputenv("TZ", QFile::encodeName(zone));
        const std::time_t july = Utc(2024, 7, 15, 12, 0);
        QCOMPARE(system_.ZoneInfoAt(july), (LocalZoneInfo{-480, 0}));
        QCOMPARE(system_.ZoneInfoAt(july + 1), (LocalZoneInfo{-480, 0}));

        // Replaced, the way package managers do it, by something that is no zone
        // at all, and then put back.
        QFile junk(next);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a zone file\n");
        junk.close();
        QVERIFY(std::rename(QFile::encodeName(next).constData(),
                            QFile::encodeName(zone).constData()) == 0);
        QCOMPARE(system_.ZoneInfoAt(july + 2), (LocalZoneInfo{0, -1}));
        QVERIFY(QFile::remove(zone));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Shanghai"), zone));
        QCOMPARE(system_.ZoneInfoAt(july + 3), (LocalZoneInfo{0, -1}));
        QCOMPARE(system_.ZoneInfoAt(july + 4), (LocalZoneInfo{-480, 0}));

        // New York springs forward at 07:00 UTC on 2024-03-10.
        qputenv("TZ", "America/New_York");
        const std::time_t spring = Utc(2024, 3, 10, 7, 0);
        QCOMPARE(system_.ZoneInfoAt(spring - 1), (LocalZoneInfo{300, 1}));
        QCOMPARE(system_.ZoneInfoAt(spring), (LocalZoneInfo{300, 2}));
        // Dublin's winter is its "negative daylight time": still standard 0, daylight in summer.
        qputenv("TZ", "Europe/Dublin");
        const std::time_t autumn = Utc(2024, 10, 27, 1, 0);
        QCOMPARE(system_.ZoneInfoAt(autumn - 1), (LocalZoneInfo{0, 2}));
        QCOMPARE(system_.ZoneInfoAt(autumn), (LocalZoneInfo{0, 1}));
    }

    // What the running program asks for, "now", comes from the system's clock
    // and follows a change of zone from one call to the next.
    void nowFollowsTheSystemClockAndZone() {
        LocalTimeSource& source = system_;
        std::int32_t state = 0;
        qputenv("TZ", "Asia/Shanghai");
        QCOMPARE(ReadLocalBias(source, state), -480);
        QCOMPARE(state, 0);
        qputenv("TZ", "Asia/Kathmandu");
        QCOMPARE(ReadLocalBias(source, state), -345);

        bool sameSecond = false;
        for (int attempt = 0; attempt < 5 && !sameSecond; ++attempt) {
            const std::time_t before = RealtimeSeconds();
            qputenv("TZ", "UTC");
            const OleDate utc = source.LocalNow();
            qputenv("TZ", "Asia/Kathmandu");
            const OleDate kathmandu = source.LocalNow();
            if (RealtimeSeconds() != before) {
                continue;
            }
            sameSecond = true;
            QCOMPARE(utc, OleDate::FromSeconds(kUnixEpochSeconds + before));
            QCOMPARE(kathmandu.Seconds() - utc.Seconds(), 345 * 60);
        }
        QVERIFY(sameSecond);
    }

    // A frame wakes a few milliseconds past the second and must see the new one.
    void nowHasTurnedJustPastTheSecond() {
        LocalTimeSource& source = system_;
        qputenv("TZ", "UTC");
        for (int boundary = 0; boundary < 3; ++boundary) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            const time_t next = now.tv_sec + 1;
            const long untilNearMs = (1000000000L - now.tv_nsec) / 1000000 - 5;
            if (untilNearMs > 0) {
                QTest::qSleep(static_cast<int>(untilNearMs));
            }
            do {
                clock_gettime(CLOCK_REALTIME, &now);
            } while (now.tv_sec < next);
            const OleDate shown = source.LocalNow();
            QCOMPARE(shown, OleDate::FromSeconds(kUnixEpochSeconds + now.tv_sec));
        }
    }
};

QTEST_APPLESS_MAIN(TestLocalTime)
#include "test_local_time.moc"
