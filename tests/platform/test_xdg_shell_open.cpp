#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/xdg_shell_open.h"

// Targets reach xdg-open as one argument each, untouched by any shell.
class TestXdgShellOpen : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The recording stand-in, whatever PATH the test was started with: no
        // test opens anything on the machine it runs on.
        qputenv("PATH", qgetenv("QUORV_SOURCE_DIR") + "/tests/support/bin:" + qgetenv("PATH"));
        qputenv("QUORV_XDG_OPEN_LOG", QFile::encodeName(dir_.filePath("opened.log")));
    }

    void targetIsOneArgument() {
        const QStringList targets{
            "https://quorvsoft.example/faq.html?a=1&b=2",
            "/home/user/My Music/alarm; rm -rf ~ $(touch pwned) `id` 'q' \"d\".wav",
            "mailto:support@quorvsoft.example",
        };
        XdgShellOpener shell;
        for (const QString& target : targets) {
            QVERIFY(shell.Open(target));
        }
        QTRY_COMPARE(Logged().size(), targets.size());
        QStringList logged = Logged();
        logged.sort();
        QStringList expected = targets;
        expected.sort();
        QCOMPARE(logged, expected);
        QVERIFY(!QFile::exists("pwned"));
    }

    void nothingToOpen() { QVERIFY(!XdgShellOpener().Open("")); }

  private:
    QStringList Logged() {
        QFile log(dir_.filePath("opened.log"));
        if (!log.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestXdgShellOpen)
#include "test_xdg_shell_open.moc"
