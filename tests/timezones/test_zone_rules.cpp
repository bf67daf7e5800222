#include <QDateTime>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>
#include <optional>

#include "timezones/zone_rules.h"
#include "timezones/zone_time.h"

namespace {

// "+0545", "-04", "02", "0230": hours, then minutes and seconds if given.
std::int64_t Seconds(QString text) {
    int sign = 1;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        sign = text.startsWith(u'-') ? -1 : 1;
        text = text.mid(1);
    }
    std::int64_t seconds = 0;
    for (int i = 0, unit = 3600; i < 6; i += 2, unit /= 60) {
        seconds += text.mid(i, 2).toInt() * unit;
    }
    return sign * seconds;
}

// The zone's offset at `utc` (seconds from 1970) as zdump reads the system's
// zone data: the offset at the start of the year, then each change as local
// time in the new offset.
std::optional<std::int64_t> ZdumpOffset(const QByteArray& zone, std::int64_t utc) {
    const int year = QDateTime::fromSecsSinceEpoch(utc, Qt::UTC).date().year();
    QProcess zdump;
    zdump.start(QStringLiteral("zdump"),
                {QStringLiteral("-i"), QStringLiteral("-c"),
                 QStringLiteral("%1,%2").arg(year).arg(year + 1), QString::fromLatin1(zone)});
    if (!zdump.waitForFinished() || zdump.exitCode() != 0) {
        return std::nullopt;
    }
    std::optional<std::int64_t> offset;
    for (const QString& line : QString::fromLatin1(zdump.readAllStandardOutput()).split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 3) {
            continue;
        }
        if (f[0] == u"-") {
            offset = Seconds(f[2]);
            continue;
        }
        const QDate day = QDate::fromString(f[0], Qt::ISODate);
        const std::int64_t change =
            QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + Seconds(f[1]) - Seconds(f[2]);
        if (day.isValid() && change <= utc) {
            offset = Seconds(f[2]);
        }
    }
    return offset;
}

std::int64_t Utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toSecsSinceEpoch();
}

QString Text(const OleDate& d) {
    return FormatOleDate(d, OleDateFormat::YearMonthDay) + u' ' +
           FormatOleDate(d, OleDateFormat::Time24);
}

int warnings = 0;
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    warnings += type == QtWarningMsg;
}

}  // namespace

// "自动": the UTC instant in the rules of the row's zone from the system's zone data.
class TestZoneRules : public QObject {
    Q_OBJECT
  private:
    TimeZoneTable table_;

    OleDate Shown(ZoneRules& rules, int row, std::int64_t utc, int timeStandard = 2) {
        ClockSettings settings;
        ApplyTimeZoneRow(table_, row, settings);
        settings.TimeStandard = timeStandard;
        // The machine's local time, at UTC-03:00, counts only for 0 and 1.
        const MachineNow now{OleDate::FromSeconds(kUnixEpochOleSeconds + utc - 3 * 3600), utc, 180,
                             kZoneNoDaylightRules};
        return ComputeZoneTime(now, settings, ClockZone{table_, row, rules});
    }

  private Q_SLOTS:
    void initTestCase() { InitTimeZoneTable(table_); }

    // An hour before and after each change, the second before it and the second
    // of it, the southern summer, zones at odd minutes and without daylight time.
    void autoFollowsTheSystemZoneRules_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("utc");
        const auto add = [](int row, std::initializer_list<const char*> instants) {
            for (const char* utc : instants) {
                QTest::addRow("row %d at %s", row, utc) << row << QString::fromLatin1(utc);
            }
        };
        add(37, {"2026-03-29T00:00:00Z", "2026-03-29T00:59:59Z", "2026-03-29T01:00:00Z",
                 "2026-03-29T02:00:00Z", "2026-10-25T00:00:00Z", "2026-10-25T00:59:59Z",
                 "2026-10-25T01:00:00Z", "2026-10-25T02:00:00Z"});
        add(15, {"2026-03-08T06:00:00Z", "2026-03-08T06:59:59Z", "2026-03-08T07:00:00Z",
                 "2026-03-08T08:00:00Z", "2026-11-01T05:00:00Z", "2026-11-01T05:59:59Z",
                 "2026-11-01T06:00:00Z", "2026-11-01T07:00:00Z"});
        add(86, {"2026-01-15T12:00:00Z", "2026-07-15T12:00:00Z"});
        add(67, {"2026-01-15T12:00:00Z"});
        add(17, {"2026-01-15T12:00:00Z", "2026-07-15T12:00:00Z"});
        add(74, {"2026-07-15T12:00:00Z"});
        add(2, {"2026-07-15T12:00:00Z"});
        add(35, {"2026-01-15T12:00:00Z", "2026-07-15T12:00:00Z"});
    }
    void autoFollowsTheSystemZoneRules() {
        QFETCH(int, row);
        QFETCH(QString, utc);
        const std::int64_t at = Utc(utc.toLatin1().constData());
        const std::optional<std::int64_t> offset = ZdumpOffset(table_[row].ZoneId, at);
        QVERIFY(offset);
        ZoneRules rules;
        QCOMPARE(Text(Shown(rules, row, at)),
                 Text(OleDate::FromSeconds(kUnixEpochOleSeconds + at + *offset)));
    }

    // Berlin in summer on the old rule: one hour added only where asked for.
    void standardAndDaylightKeepTheirRule() {
        ZoneRules rules;
        const std::int64_t july = Utc("2026-07-15T12:00:00Z");
        QCOMPARE(Text(Shown(rules, 37, july, 0)), QStringLiteral("2026/07/15 13:00:00"));
        QCOMPARE(Text(Shown(rules, 37, july, 1)), QStringLiteral("2026/07/15 14:00:00"));
        QCOMPARE(Text(Shown(rules, 37, july)), QStringLiteral("2026/07/15 14:00:00"));
    }

    // No zone data: the row's fixed offset, said once; an index that is no row
    // keeps the zone bias it had.
    void withoutZoneDataTheRowsOffset() {
        table_[37].ZoneId = "Nowhere/Bogus";
        QLoggingCategory::setFilterRules(QStringLiteral("quorv.time.warning=true"));
        warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
        ZoneRules rules;
        const std::int64_t july = Utc("2026-07-15T12:00:00Z");
        const QString first = Text(Shown(rules, 37, july));
        const QString second = Text(Shown(rules, 37, july + 1));
        qInstallMessageHandler(previous);
        InitTimeZoneTable(table_);
        QCOMPARE(first, QStringLiteral("2026/07/15 13:00:00"));
        QCOMPARE(second, QStringLiteral("2026/07/15 13:00:01"));
        QCOMPARE(warnings, 1);

        ClockSettings settings;
        settings.TimeStandard = kTimeStandardAuto;
        settings.ZoneBiasMinutes = 345;
        const MachineNow now{OleDate(), july, 0, kZoneNoDaylightRules};
        QCOMPARE(Text(ComputeZoneTime(now, settings, ClockZone{table_, 97, rules})),
                 QStringLiteral("2026/07/15 17:45:00"));
    }

    // The first row whose zone has the machine's offsets in January and July.
    void rowWithTheMachinesRules_data() {
        QTest::addColumn<int>("january");
        QTest::addColumn<int>("july");
        QTest::addColumn<int>("row");
        QTest::newRow("Berlin, not a later row of the same rules") << 3600 << 7200 << 37;
        QTest::newRow("Dublin as London") << 0 << 3600 << 35;
        QTest::newRow("UTC: not Casablanca, on +01:00 now") << 0 << 0 << 34;
        QTest::newRow("New York, not Bogota") << -18000 << -14400 << 15;
        QTest::newRow("Melbourne as Sydney") << 39600 << 36000 << 86;
        QTest::newRow("Kolkata") << 19800 << 19800 << 65;
        QTest::newRow("Lord Howe has no row") << 39600 << 37800 << -1;
        QTest::newRow("Kiritimati has no row") << 50400 << 50400 << -1;
    }
    void rowWithTheMachinesRules() {
        QFETCH(int, january);
        QFETCH(int, july);
        QFETCH(int, row);
        ZoneRules rules;
        const YearOffsets machine{Utc("2026-01-15T12:00:00Z"), Utc("2026-07-15T12:00:00Z"), january,
                                  july};
        QCOMPARE(RowWithOffsets(table_, rules, machine), row);
    }

    // A new clock takes the row of the machine's rules with "自动"; without one,
    // the first row of the machine's offset, as before.
    void newClockRow_data() {
        QTest::addColumn<int>("rulesRow");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("zoneBias");
        QTest::addColumn<int>("timeStandard");
        QTest::newRow("Taipei's rules") << 78 << 78 << 480 << 2;
        QTest::newRow("no row with its rules") << -1 << 74 << 480 << 0;
    }
    void newClockRow() {
        QFETCH(int, rulesRow);
        QFETCH(int, row);
        QFETCH(int, zoneBias);
        QFETCH(int, timeStandard);
        NewClockZone machine(LocalZoneInfo{-480, kZoneNoDaylightRules});
        machine.RowWithMachineRules = [rulesRow] { return rulesRow; };
        ClockSettings settings;
        std::int32_t index = 0;
        ChooseRowForNewClock(table_, machine, settings, index);
        QCOMPARE(index, row);
        QCOMPARE(settings.ZoneBiasMinutes, zoneBias);
        QCOMPARE(settings.TimeStandard, timeStandard);
    }
};

QTEST_APPLESS_MAIN(TestZoneRules)
#include "test_zone_rules.moc"
