/*
 * Compiles the locales it needs, then sets LC_ALL for each data row and checks how one fixed
 * moment is written with the separators read back from the environment. ReadLocaleSeparators takes
 * no argument, so the environment variable is the only link between a row and its result.
 */
#include <QTest>

#include "platform/linux/locale_separators_linux.h"
#include "support/compiled_locales.h"

// The date and time on the face under the user's locale: its separators stand
// in for "/" and ":".
class TestLocaleSeparators : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        const QString failed = locales_.Compile(
            {{"de_DE", "UTF-8", "de_DE.UTF-8"}, {"zh_CN", "UTF-8", "zh_CN.UTF-8"}});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // LC_ALL outranks both of these. With them cleared, the locale of the machine running the
        // test has no say in the result.
        qunsetenv("LC_TIME");
        qunsetenv("LANG");
    }

    void dateAndTime_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dayFirst");
        QTest::addColumn<QString>("time");
        QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << "2026.03.01"
                               << "01.03.2026"
                               << "08:05:09";
        // Its patterns separate with words (年 月 日, 时 分 秒): the defaults stay.
        QTest::newRow("zh_CN") << QByteArray("zh_CN.UTF-8") << "2026/03/01"
                               << "01/03/2026"
                               << "08:05:09";
        QTest::newRow("C") << QByteArray("C") << "2026/03/01"
                           << "01/03/2026"
                           << "08:05:09";
        // This locale is not among those compiled above, so the expected text is the same as for
        // C.
        QTest::newRow("missing locale") << QByteArray("xx_XX.UTF-8") << "2026/03/01"
                                        << "01/03/2026"
                                        << "08:05:09";
    }
    void dateAndTime() {
        QFETCH(QByteArray, locale);
        qputenv("LC_ALL", locale);
        const DateTimeSeparators separators = ReadLocaleSeparators();
        // Day 1 and month 3 differ, so a swapped order shows, and the single digits check the zero
        // padding.
        const OleDate t = OleDate::FromParts(2026, 3, 1, 8, 5, 9);
        QTEST(FormatOleDate(t, OleDateFormat::YearMonthDay, separators), "date");
        QTEST(FormatOleDate(t, OleDateFormat::DayMonthYear, separators), "dayFirst");
        QTEST(FormatOleDate(t, OleDateFormat::Time24, separators), "time");
    }

  private:
    CompiledLocales locales_;
};

QTEST_APPLESS_MAIN(TestLocaleSeparators)
#include "test_locale_separators.moc"
