/*
 * Checks which environment variable decides the language of the weekday names, and that they
 * arrive as Unicode. initTestCase runs once before the table rows: it compiles a German and a
 * Chinese locale into a temporary folder and points LOCPATH there. Each row then sets the three
 * locale variables and builds a new LinuxWeekdayNames to ask for its names.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/weekday_names_linux.h"

// Locales are compiled into a folder of the test's own (LOCPATH), so the test
// needs no locale installed on the machine.
class TestWeekdayNames : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(locales_.isValid());
        const struct {
            const char* source;
            const char* charmap;
            const char* name;
        } wanted[] = {{"de_DE", "UTF-8", "de_DE.UTF-8"}, {"zh_CN", "GBK", "zh_CN.GBK"}};
        for (const auto& w : wanted) {
            // localedef would unpack the character map itself and leave its gzip
            // unreaped; unpack it here instead.
            const QString charmap = locales_.filePath(QString::fromLatin1(w.charmap));
            // Locales that share a character map would unpack it only once.
            if (!QFile::exists(charmap)) {
                QProcess gzip;
                gzip.setStandardOutputFile(charmap);
                gzip.start(QStringLiteral("gzip"),
                           {QStringLiteral("-dc"), QStringLiteral("/usr/share/i18n/charmaps/%1.gz")
                                                       .arg(QString::fromLatin1(w.charmap))});
                // waitForFinished is also false when gzip cannot be started. A failure here ends
                // initTestCase, and Qt Test then runs none of the rows.
                QVERIFY2(gzip.waitForFinished(60000) && gzip.exitCode() == 0, w.charmap);
            }
            QProcess localedef;
            // An output name containing a slash makes localedef write a folder there instead of
            // adding to the system's locale archive.
            localedef.start(
                QStringLiteral("localedef"),
                {QStringLiteral("-i"), QString::fromLatin1(w.source), QStringLiteral("-f"), charmap,
                 locales_.filePath(QString::fromLatin1(w.name))});
            QVERIFY2(localedef.waitForFinished(60000), "localedef did not finish");
            QVERIFY2(localedef.exitCode() == 0, localedef.readAllStandardError().constData());
        }
        qputenv("LOCPATH", locales_.path().toLocal8Bit());
    }

    void names_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcTime");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QString>("sunday");
        // The three variables differ so that a wrong order shows: LC_TIME would give Chinese names
        // and LANG English ones.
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
        // A locale that cannot be found gives the English names, not empty strings.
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
        // Built only after the variables are set, so it cannot pick up the previous row's values.
        const LinuxWeekdayNames names;
        QTEST(names.FullName(1), "monday");
        QTEST(names.FullName(7), "sunday");
        // Days count from 1 for Monday to 7 for Sunday; the numbers just outside give an empty
        // string.
        QVERIFY(names.FullName(0).isEmpty());
        QVERIFY(names.FullName(8).isEmpty());
    }

  private:
    // The environment outlives a row, so an empty value has to remove what an earlier row set.
    static void Set(const char* variable, const QByteArray& value) {
        if (value.isEmpty()) {
            qunsetenv(variable);
        } else {
            qputenv(variable, value);
        }
    }

    // Deletes the folder when the test object is destroyed, so the compiled locales last for all
    // rows.
    QTemporaryDir locales_;
};

QTEST_APPLESS_MAIN(TestWeekdayNames)
#include "test_weekday_names.moc"
