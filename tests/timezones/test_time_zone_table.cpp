/*
 * Checks the built-in time zone table, filled once before the first test and only read afterwards.
 * Each row's Minutes is compared with the offset written in its own Name, so the two cannot drift
 * apart, and the rows must stay sorted by offset. Other tests pin row numbers, so inserting or
 * moving a row means updating them.
 */
#include <QRegularExpression>
#include <QTest>

#include "timezones/time_zone_table.h"

class TestTimeZoneTable : public QObject {
    Q_OBJECT
  private:
    TimeZoneTable table_;

  private Q_SLOTS:
    void initTestCase() { InitTimeZoneTable(table_); }

    // The offset at the head of a name is what the user picks by; Minutes must agree.
    void minutesMatchTheNamesAndNeverDecrease() {
        // Captures sign, hours and minutes. The offset group is optional because UTC rows read
        // just "(UTC)".
        static const QRegularExpression head(
            QStringLiteral(R"(^\(UTC(?:([+-])(\d\d):(\d\d))?\) \S)"));
        // The lowest possible value, so that the first row passes the order check.
        std::int32_t previous = INT32_MIN;
        for (int i = 0; i < kTimeZoneCount; ++i) {
            const TimeZoneEntry& row = table_[i];
            const QRegularExpressionMatch m = head.match(row.Name);
            // Without this check a malformed name would capture nothing and pass for UTC.
            QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("row %1: %2").arg(i).arg(row.Name)));
            int minutes = 0;
            if (m.hasCaptured(1)) {
                // "(UTC-06:00)" gives 6 * 60 + 0 = 360, then -360 for the minus sign.
                minutes = m.captured(2).toInt() * 60 + m.captured(3).toInt();
                if (m.captured(1) == u"-") {
                    minutes = -minutes;
                }
            }
            QCOMPARE(row.Minutes, minutes);
            // Equal neighbours are allowed, since several rows share an offset.
            QVERIFY2(row.Minutes >= previous, qPrintable(QString::number(i)));
            previous = row.Minutes;
        }
        QCOMPARE(table_.front().Minutes, -720);
        QCOMPARE(table_.back().Minutes, 780);
    }

    // Names are pinned letter for letter, spellings such as "Honoi" included, so an edit to the
    // table's text fails here.
    void namesAsTheyAreShown_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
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

    void firstRowWithMinutes_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("row");
        QTest::newRow("UTC+08:00, not a later 480 row") << 480 << 74;
        QTest::newRow("UTC, row 33 before 34") << 0 << 33;
        QTest::newRow("UTC-05:00, row 14 before 15") << -300 << 14;
        QTest::newRow("first row") << -720 << 0;
        QTest::newRow("last row") << 780 << 96;
        QTest::newRow("UTC+05:45") << 345 << 67;
        QTest::newRow("UTC+14:00 is missing") << 840 << -1;
        // 525 lies between offsets the table has, 840 beyond its last, 780. Both give -1, not the
        // nearest row.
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
