/*
 * Checks which environment variable decides the language of weekday names: LC_ALL comes before
 * LC_TIME, and LC_TIME before LANG. The two locales are compiled once, before the first row. Each
 * row then sets or clears all three variables in the process and only afterwards creates the
 * object under test, so the order of these steps matters.
 */
#include <QTest>

#include "support/compiled_locales.h"

#include "platform/linux/weekday_names_linux.h"

class TestWeekdayNames : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        // Compile answers with an error text, and empty means success. When this check fails,
        // QtTest runs none of the rows.
        const QString failed =
            locales_.Compile({{"de_DE", "UTF-8", "de_DE.UTF-8"}, {"zh_CN", "GBK", "zh_CN.GBK"}});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void names_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcTime");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QString>("sunday");
        QTest::newRow("LC_ALL first")
            << QByteArray("de_DE.UTF-8") << QByteArray("zh_CN.GBK") << QByteArray("C") << "Montag"
            << "Sonntag";
        QTest::newRow("then LC_TIME")
            << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("zh_CN.GBK") << "Montag"
            << "Sonntag";
        // The names of a GBK locale arrive as Unicode.
        QTest::newRow("then LANG, GBK")
            << QByteArray() << QByteArray() << QByteArray("zh_CN.GBK") << "星期一"
            << "星期日";
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << "Monday"
                                     << "Sunday";
        // Only de_DE and zh_CN are compiled above, so xx_XX can't be loaded and English names are
        // expected.
        QTest::newRow("missing locale")
            << QByteArray() << QByteArray("xx_XX.UTF-8") << QByteArray() << "Monday"
            << "Sunday";
    }
    void names() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcTime);
        QFETCH(QByteArray, lang);
        Set("LC_ALL", lcAll);
        Set("LC_TIME", lcTime);
        Set("LANG", lang);
        const LinuxWeekdayNames names;
        QTEST(names.FullName(1), "monday");
        QTEST(names.FullName(7), "sunday");
        // Days run from 1 for Monday to 7 for Sunday, so 0 and 8 are the nearest numbers outside
        // the range.
        QVERIFY(names.FullName(0).isEmpty());
        QVERIFY(names.FullName(8).isEmpty());
    }

  private:
    // An empty value removes the variable, which also clears what an earlier row or the caller's
    // environment had set.
    static void Set(const char* variable, const QByteArray& value) {
        if (value.isEmpty()) {
            qunsetenv(variable);
        } else {
            qputenv(variable, value);
        }
    }

    CompiledLocales locales_;
};

QTEST_APPLESS_MAIN(TestWeekdayNames)
#include "test_weekday_names.moc"
