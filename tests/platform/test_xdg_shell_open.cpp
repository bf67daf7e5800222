#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "platform/linux/xdg_shell_open.h"

// Programs are run in their own folder; everything else reaches xdg-open as one
// argument each, untouched by any shell and never as an option.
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
    void init() { QFile::remove(dir_.filePath("opened.log")); }

    void addressesAsTheyAre() {
        const QStringList targets{
            "https://quorvsoft.example/faq.html?a=1&b=2",
            "mailto:support@quorvsoft.example",
            "file:///home/user/My%20Music/alarm.wav",
        };
        XdgShellOpener shell;
        for (const QString& target : targets) {
            QVERIFY(shell.Open(target));
        }
        QTRY_COMPARE(Logged().size(), targets.size());
        // Each target has its own process and these may finish in any order, so both lists are
        // sorted before they are compared.
        QStringList logged = Logged();
        logged.sort();
        QStringList expected = targets;
        expected.sort();
        QCOMPARE(logged, expected);
    }

    // Files that are not programs, named absolutely or from the clock's working
    // folder, go as file:// URLs: nothing in them is read by a shell, and a name
    // that begins with "-" is no option.
    void filesAsUrls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("relative");
        QTest::newRow("text file") << "notes.txt" << QByteArray("wake up\n") << false << false;
        QTest::newRow("shell metacharacters") << "alarm; rm -rf ~ $(touch pwned) `id` 'q' \"d\".wav"
                                              << QByteArray("RIFF") << false << false;
        // This row and the next each meet one half of what makes a script a program, the
        // executable bit or the "#!" line; neither half is enough alone.
        QTest::newRow("executable text without #!")
            << "todo.txt" << QByteArray("echo hi\n") << true << false;
        QTest::newRow("script not executable")
            << "script.sh" << QByteArray("#!/bin/sh\ntouch ran\n") << false << false;
        QTest::newRow("-x") << "-x" << QByteArray() << false << true;
        QTest::newRow("--help") << "--help" << QByteArray() << false << true;
        // The content "-" is a mark for "create no file". Open() must still succeed and pass the
        // URL on.
        QTest::newRow("missing") << "--version" << QByteArray("-") << false << true;
    }
    void filesAsUrls() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(bool, relative);
        const QString path = dir_.filePath(name);
        if (content != "-") {
            QVERIFY(Write(path, content, executable));
        }
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        const bool opened = XdgShellOpener().Open(relative ? name : path);
        // The working directory belongs to the whole process, so it is put back before a failing
        // check can leave the function.
        QDir::setCurrent(saved);
        QVERIFY(opened);
        QTRY_COMPARE(Logged(), QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
        QVERIFY(!QFile::exists(dir_.filePath("ran")));
        QVERIFY(!QFile::exists("pwned"));
    }

    // A program runs by itself, without arguments, in its own folder.
    void programsRunInTheirFolder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("script") << "script"
                                << "wake up.sh";
        QTest::newRow("ELF program") << "elf"
                                     << "My Program";
        QTest::newRow("script named like an option") << "script"
                                                     << "--help";
    }
    void programsRunInTheirFolder() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        // A new folder for each row, with a space in its path; the X's are replaced by random
        // characters.
        QTemporaryDir folder(dir_.filePath("programs XXXXXX"));
        const QString path = folder.filePath(name);
        if (kind == "script") {
            // Writes the working directory and then the number of arguments, so a correct run
            // leaves the folder's path and "0" on two lines.
            QVERIFY(Write(path, "#!/bin/sh\npwd > ran\necho \"$#\" >> ran\n", true));
        } else {
            QVERIFY(QFile::copy(qEnvironmentVariable("QUORV_BUILD_DIR") + "/cwd_probe", path));
        }
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        // The option-like name is passed bare, to be found from the working folder; with its full
        // path it would not begin with a dash.
        QVERIFY(XdgShellOpener().Open(name.startsWith('-') ? name : path));
        QDir::setCurrent(saved);
        QTRY_VERIFY(ReadAll(folder.filePath("ran")).startsWith(QFile::encodeName(folder.path())));
        if (kind == "script") {
            QCOMPARE(ReadAll(folder.filePath("ran")), QFile::encodeName(folder.path()) + "\n0\n");
        }
        // A program that was run must not be handed to xdg-open as well.
        QCOMPARE(Logged(), QStringList());
    }

    void nothingToOpen() { QVERIFY(!XdgShellOpener().Open("")); }

  private:
    static bool Write(const QString& path, const QByteArray& content, bool executable) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            return false;
        }
        // Closed first, so that the content is written out and the file can be run: Linux refuses
        // to execute a file that is open for writing.
        file.close();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable) {
            permissions |= QFileDevice::ExeOwner;
        }
        return file.setPermissions(permissions);
    }
    // A file that does not exist yet reads as empty, so callers can poll it until the program has
    // written.
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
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
