/*
 * Checks the date type that counts days as a double: conversion both ways, minute arithmetic, the
 * text formats, and the choice of separators from strftime-style patterns. Slots ending in _data
 * fill a table of inputs and expected results, and the slot of the same name without the ending
 * runs once for each row. The cases share no state, so they can run alone or in any order.
 */
#include <QTest>
#include <limits>

#include "timezones/ole_date.h"

class TestOleDate : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundsDoublesToTheNearestSecond_data() {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // Day 0 is 1899/12/30. The whole part counts days from there and the fraction is the time
        // of day, so 2.5 is two days on, at noon.
        QTest::newRow("epoch") << 0.0 << "1899/12/30"
                               << "00:00:00";
        QTest::newRow("noon") << 2.5 << "1900/01/01"
                              << "12:00:00";
        // 23:59:59.6 carries into the next day.
        const double almostMidnight = 45000.0 + (86399.6 / 86400.0);
        // 86399.6 seconds round to 86400, a full day, so day 45000 (2023/03/15) must become the
        // next date at midnight and not show 24:00:00.
        QTest::newRow("carry into the date") << almostMidnight << "2023/03/16"
                                             << "00:00:00";
        // Below zero only the whole part counts backwards; the fraction still runs forward from
        // midnight. So -1.25 is one day back, at 06:00, where a plain number line would give
        // 1899/12/28 18:00.
        QTest::newRow("before the epoch") << -1.25 << "1899/12/29"
                                          << "06:00:00";
        // A damaged alarm file can hold any eight bytes; they must not overflow.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "1899/12/30"
                             << "00:00:00";
        // Values that are no usable date are expected to become day 0, the same result as for 0.0.
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "1899/12/30"
                                  << "00:00:00";
        QTest::newRow("beyond any calendar") << 1e300 << "1899/12/30"
                                             << "00:00:00";
    }
    void roundsDoublesToTheNearestSecond() {
        QFETCH(double, days);
        QFETCH(QString, date);
        QFETCH(QString, time);
        const OleDate d = OleDate::FromDouble(days);
        QCOMPARE(FormatOleDate(d, OleDateFormat::YearMonthDay), date);
        QCOMPARE(FormatOleDate(d, OleDateFormat::Time24), time);
    }

    void doubleRoundTrip() {
        for (double days : {0.0, 1.5, 45000.25, -1.25, -400.75}) {
            QCOMPARE(OleDate::FromDouble(days).ToDouble(), days);
        }
    }

    void addMinutesRollsTheDateBothWays() {
        const OleDate evening = OleDate::FromParts(2024, 12, 31, 20, 0, 0);
        // 780 minutes are 13 hours: 20:00 becomes 33:00, which is 09:00 on the next day and here
        // also in the next year.
        QCOMPARE(evening.AddMinutes(780), OleDate::FromParts(2025, 1, 1, 9, 0, 0));
        const OleDate morning = OleDate::FromParts(2024, 3, 1, 0, 10, 0);
        // Going back 20 minutes from 00:10 crosses midnight into February, which has a 29th in
        // 2024.
        QCOMPARE(morning.AddMinutes(-20), OleDate::FromParts(2024, 2, 29, 23, 50, 0));
    }

    void formats() {
        // Month and day differ, so swapping them would show, and the single digits check the
        // padding with zeros.
        const OleDate t = OleDate::FromParts(2026, 7, 4, 15, 7, 9);
        QCOMPARE(FormatOleDate(t, OleDateFormat::Time24), QStringLiteral("15:07:09"));
        QCOMPARE(FormatOleDate(t, OleDateFormat::Time12), QStringLiteral("03:07:09 PM"));
        QCOMPARE(FormatOleDate(t, OleDateFormat::HourMinute24), QStringLiteral("15:07"));
        QCOMPARE(FormatOleDate(t, OleDateFormat::HourMinute12), QStringLiteral("03:07 PM"));
        QCOMPARE(FormatOleDate(t, OleDateFormat::YearMonthDay), QStringLiteral("2026/07/04"));
        QCOMPARE(FormatOleDate(t, OleDateFormat::DayMonthYear), QStringLiteral("04/07/2026"));
        QCOMPARE(FormatOleDate(t, OleDateFormat::MonthDayYear), QStringLiteral("07/04/2026"));
        // The 12-hour clock has no hour 0: half past midnight is 12:30 AM, and 720 minutes later
        // it is 12:30 PM.
        const OleDate midnight = OleDate::FromParts(2026, 7, 4, 0, 30, 15);
        QCOMPARE(FormatOleDate(midnight, OleDateFormat::Time12), QStringLiteral("12:30:15 AM"));
        QCOMPARE(FormatOleDate(midnight.AddMinutes(720), OleDateFormat::Time12),
                 QStringLiteral("12:30:15 PM"));
        QCOMPARE(t.DayOfWeek(), 6);  // a Saturday
        // The locale's separators stand in for "/" and ":".
        const DateTimeSeparators dots{QStringLiteral("."), QStringLiteral(".")};
        QCOMPARE(FormatOleDate(t, OleDateFormat::DayMonthYear, dots), QStringLiteral("04.07.2026"));
        QCOMPARE(FormatOleDate(t, OleDateFormat::Time12, dots), QStringLiteral("03.07.09 PM"));
    }

    void separatorsFromPatterns_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("dateSeparator");
        QTest::addColumn<QString>("timeSeparator");
        QTest::newRow("C") << "%m/%d/%y"
                           << "%H:%M:%S"
                           << "/"
                           << ":";
        // %T is short for %H:%M:%S, so the colon has to be found without standing in the pattern.
        QTest::newRow("de_DE") << "%d.%m.%Y"
                               << "%T"
                               << "."
                               << ":";
        QTest::newRow("fi_FI") << "%d.%m.%Y"
                               << "%H.%M.%S"
                               << "."
                               << ".";
        // %F is short for %Y-%m-%d, and %r is the 12-hour time, written with colons in the C
        // locale.
        QTest::newRow("composites") << "%F"
                                    << "%r"
                                    << "-"
                                    << ":";
        // The "-" flag and the E and O modifiers belong to their field and are not text between
        // fields. The separator ". " keeps its space.
        QTest::newRow("flags and modifiers") << "%-d. %-m. %Ey"
                                             << "%OH:%OM"
                                             << ". "
                                             << ":";
        // Words between the fields are refused, and the defaults "/" and ":" are used instead.
        QTest::newRow("zh_CN: words, not separators") << "%Y年%m月%d日"
                                                      << "%H时%M分%S秒"
                                                      << "/"
                                                      << ":";
        // When the gaps of one pattern disagree, neither text wins and the default is used.
        QTest::newRow("two different separators") << "%Y-%m/%d"
                                                  << "%H:%M.%S"
                                                  << "/"
                                                  << ":";
        QTest::newRow("no separator") << "%Y%m%d"
                                      << "%H%M%S"
                                      << "/"
                                      << ":";
        QTest::newRow("empty") << ""
                               << ""
                               << "/"
                               << ":";
        // "%%" is one literal percent sign, so the date pattern reads as %d, "%", %m, "%", %Y.
        QTest::newRow("a literal percent") << "%d%%%m%%%Y"
                                           << "%H:%M"
                                           << "%"
                                           << ":";
    }
    void separatorsFromPatterns() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        const DateTimeSeparators separators = SeparatorsFromPatterns(date, time);
        // QTEST compares with the current row's column of that name, which is why the expected
        // separators are not fetched above.
        QTEST(separators.Date, "dateSeparator");
        QTEST(separators.Time, "timeSeparator");
    }
};

// Runs the slots without creating an application object, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(TestOleDate)
#include "test_ole_date.moc"
