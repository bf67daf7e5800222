/*
 * Checks the built-in time zone table against its own names and against the zone files installed
 * on the machine. The table is filled once, before the other slots and their data functions run,
 * and is only read after that. Where a zone's standard offset has moved away from the one in the
 * row's name, a list of exceptions supplies the offset to expect. The machine needs its zone files
 * under /usr/share/zoneinfo.
 */
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include "timezones/time_zone_table.h"

namespace {

// Rows whose zone has moved its standard offset since the names were written:
// the row's index, the zone's offset today in minutes, and when and why.
struct OffsetChange {
    int row;
    int minutes;
    const char* since;
};
// Rows are positions in the table, so adding, removing or moving a table row means renumbering the
// entries here. Minutes count east of UTC as positive: row 33 expects 60, although the table
// itself has 0 for it.
constexpr OffsetChange kOffsetChanges[] = {
    {2, 780, "2011: Samoa crossed the date line"},
    {17, -240, "2016: Venezuela back to -04:00"},
    {18, -180, "2024: Paraguay on -03:00 all year"},
    {27, -120, "2023: Greenland's standard time -02:00"},
    {33, 60, "2018: Morocco on +01:00, an hour less in Ramadan"},
    {41, 120, "2017: Namibia on +02:00, an hour less in winter"},
    {42, 180, "2022: Jordan on +03:00 all year"},
    {46, 180, "2022: Syria on +03:00 all year"},
    {49, 180, "2016: Turkey on +03:00 all year"},
    {51, 180, "2011: Belarus on +03:00 all year"},
    {53, 120, "2014: Russia's zones back an hour"},
    {59, 180, "2014: Russia's zones back an hour"},
    {68, 300, "2024: Kazakhstan on +05:00"},
    {70, 300, "2014: Russia's zones back an hour"},
    {75, 420, "2014: Russia's zones back an hour"},
    {80, 480, "2014: Russia's zones back an hour"},
    {89, 540, "2014: Russia's zones back an hour"},
    {91, 600, "2014: Russia's zones back an hour"},
    {95, 660, "2014 and 2016: Magadan back two hours, then on one"},
};

}  // namespace

class TestTimeZoneTable : public QObject {
    Q_OBJECT
  private:
    TimeZoneTable table_;

  private Q_SLOTS:
    void initTestCase() { InitTimeZoneTable(table_); }

    // The offset at the head of a name is what the user picks by; Minutes must agree.
    void minutesMatchTheNamesAndNeverDecrease() {
        // "(UTC) London" matches with no groups captured, "(UTC+05:45) ..." with sign, hours and
        // minutes. The closing \S demands a name after exactly one space.
        static const QRegularExpression head(
            QStringLiteral(R"(^\(UTC(?:([+-])(\d\d):(\d\d))?\) \S)"));
        // The lowest possible value lets the first row pass the order check.
        std::int32_t previous = INT32_MIN;
        for (int i = 0; i < kTimeZoneCount; ++i) {
            const TimeZoneEntry& row = table_[i];
            const QRegularExpressionMatch m = head.match(row.Name);
            QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("row %1: %2").arg(i).arg(row.Name)));
            int minutes = 0;
            // A plain "(UTC)" has no sign group, and its minutes stay 0.
            if (m.hasCaptured(1)) {
                minutes = m.captured(2).toInt() * 60 + m.captured(3).toInt();
                // The sign is applied to the whole sum: "-03:30" is 210 and then -210, where
                // negating the hours alone would give -150.
                if (m.captured(1) == u"-") {
                    minutes = -minutes;
                }
            }
            QCOMPARE(row.Minutes, minutes);
            // Neighbours may be equal, since rows can share an offset, as 14 and 15 do at -300.
            QVERIFY2(row.Minutes >= previous, qPrintable(QString::number(i)));
            previous = row.Minutes;
        }
        // The ends of the table are UTC-12:00 and UTC+13:00.
        QCOMPARE(table_.front().Minutes, -720);
        QCOMPARE(table_.back().Minutes, 780);
    }

    void namesAsTheyAreShown_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        // Names are compared letter for letter, so spellings such as "Mouterrey" and "Honoi" and
        // the full-width commas must match the table exactly.
        QTest::newRow("12") << 12 << "(UTC-06:00) Guadalajara, Mexico City, Mouterrey";
        QTest::newRow("35") << 35 << "(UTC) 都柏林，爱丁堡，里斯本，伦敦";
        QTest::newRow("72") << 72 << "(UTC+07:00) Bangkok, Honoi, Jakarta";
        QTest::newRow("74") << 74 << "(UTC+08:00) 北京，重庆，香港，乌鲁木齐";
        QTest::newRow("96") << 96 << "(UTC+13:00) Nuku'alofa";
    }
    void namesAsTheyAreShown() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QCOMPARE(table_[index].Name, name);
    }

    // Every row names a zone of the system's zone database whose standard offset
    // is the row's Minutes, or what the zone changed it to since (the list above).
    void everyRowNamesASystemZone_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < kTimeZoneCount; ++i) {
            // The zone id in the tag makes a failing row name its zone.
            QTest::addRow("%d %s", i, table_[i].ZoneId.constData()) << i;
        }
    }
    void everyRowNamesASystemZone() {
        QFETCH(int, row);
        const QByteArray id = table_[row].ZoneId;
        QFile file(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(id));
        QVERIFY2(!id.isEmpty() && file.open(QIODevice::ReadOnly), id.constData());
        // Compiled zone files begin with these four bytes, so another kind of file at that path
        // does not pass.
        QCOMPARE(file.read(4), QByteArray("TZif"));
        const QTimeZone zone(id);
        QVERIFY(zone.isValid());
        int minutes = table_[row].Minutes;
        // A row in the list takes its new offset from there; the others must still match their own
        // Minutes.
        for (const OffsetChange& change : kOffsetChanges) {
            if (change.row == row) {
                minutes = change.minutes;
            }
        }
        // A fixed instant keeps the result independent of the day the test runs. The standard
        // offset leaves daylight time out, so Berlin gives 3600 seconds even in July.
        const QDateTime midyear(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(zone.standardTimeOffset(midyear), minutes * 60);
    }

    void firstRowWithMinutes_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("row");
        // Several rows can share an offset and the lowest index must win: row 78 is also at 480,
        // but 74 is expected.
        QTest::newRow("UTC+08:00, not a later 480 row") << 480 << 74;
        QTest::newRow("UTC, row 33 before 34") << 0 << 33;
        QTest::newRow("UTC-05:00, row 14 before 15") << -300 << 14;
        QTest::newRow("first row") << -720 << 0;
        QTest::newRow("last row") << 780 << 96;
        QTest::newRow("UTC+05:45") << 345 << 67;
        // An offset without a row gives -1, both past the end of the table (840 is above 780) and
        // in a gap within its range (525).
        QTest::newRow("UTC+14:00 is missing") << 840 << -1;
        QTest::newRow("UTC+08:45 is missing") << 525 << -1;
    }
    void firstRowWithMinutes() {
        QFETCH(int, minutes);
        QFETCH(int, row);
        QCOMPARE(FirstRowWithMinutes(table_, minutes), row);
    }
};

QTEST_APPLESS_MAIN(TestTimeZoneTable)
#include "test_time_zone_table.moc"
