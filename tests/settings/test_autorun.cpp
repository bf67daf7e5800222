#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/file_paths.h"
#include "platform/linux/xdg_autostart.h"
#include "settings/autorun.h"

namespace {

// A file that is missing or can't be opened gives empty bytes instead of a failure, so a caller
// can poll for a file that is still to be written.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed on return, so a script written here is complete and no longer open for
// writing when it is started.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The value of `key` in the file's [Desktop Entry] group, as written.
QString KeyValue(const QByteArray& file, const QString& key) {
    for (const QByteArray& line : file.split('\n')) {
        const QString text = QString::fromUtf8(line);
        // The "=" is part of the match, so "Name" does not pick up a line such as "Name[de]=x".
        // The first match wins, and a key that is not found gives a null string.
        if (text.startsWith(key + '=')) {
            return text.mid(key.size() + 1);
        }
    }
    return {};
}

// A string value read back by the Desktop Entry rules.
QString UnescapeString(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar c = value[++i];
            text += c == 's' ? QChar(' ') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c;
        } else {
            text += value[i];
        }
    }
    return text;
}

// Exec= read back by the Desktop Entry rules: the string escapes first, then
// arguments split at blanks outside double quotes, "\" in quotes taking the next
// character, "%%" a "%".
QStringList ParseExec(const QString& value) {
    const QString text = UnescapeString(value);
    QStringList arguments;
    QString current;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            current += '%';
            ++i;
        } else if (quoted && c == '\\' && i + 1 < text.size()) {
            current += text[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !current.isEmpty()) {
                arguments << current;
            }
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty()) {
        arguments << current;
    }
    return arguments;
}

}  // namespace

// The Run key as XDG autostart entries, and the rule that keeps each clock's in
// line with its Autorun setting.
class TestAutorun : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<XdgAutostart> entries_;
    QString folder_;
    // The blank in the folder name means that this path must be quoted in an entry. Nothing is
    // started from it; the test that launches an entry writes a program of its own.
    const QString program_ = "/opt/quorv clock/quorv-clock";

  private Q_SLOTS:
    // QtTest calls this before each data row as well as before each plain test, so every row
    // starts with an empty folder of its own.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        folder_ = dir_->filePath("config/autostart/");
        entries_ = std::make_unique<XdgAutostart>(folder_);
    }

    void entryStartsExactlyThatClock_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Beijing";
        QTest::newRow("blanks") << "New  York";
        QTest::newRow("quotes") << "it's \"q\"";
        QTest::newRow("percent") << "100% %u %%";
        QTest::newRow("dollar and backquote") << "$HOME `id` ${x}";
        QTest::newRow("shell characters") << "a;b|c&d>e<f*?#()~";
        QTest::newRow("non-ASCII") << "北京 Zürich";
        QTest::newRow("equals and dash") << "-x=y";
        // White space other than blanks ends the name, as Chinese names may.
        QTest::newRow("ideographic space at the end") << "东京\u3000";
    }
    void entryStartsExactlyThatClock() {
        QFETCH(QString, name);
        // A program of its own that notes what it was started with; its path
        // needs quoting too.
        const QString program = dir_->filePath("bin dir/record $x \\ \"q\"");
        const QString out = dir_->filePath("argv.txt");
        QVERIFY(QDir().mkpath(dir_->filePath("bin dir")));
        WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + out.toUtf8() + "'\n");
        QVERIFY(QFile::setPermissions(
            program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        UpdateAutorun(*entries_, program, name, 0);
        const QString file = entries_->EntryFile(AutorunValueName(name));
        QVERIFY(file.startsWith(folder_ + "quorv-clock-"));
        QCOMPARE(AutorunState(*entries_, program, name, 1), 0);
        const QByteArray bytes = ReadAll(file);
        QCOMPARE(ParseExec(KeyValue(bytes, "Exec")), (QStringList{program, name}));
        // A plain path, not quoted as in Exec=: the launch below finds it.
        QCOMPARE(UnescapeString(KeyValue(bytes, "TryExec")), program);
        QCOMPARE(KeyValue(bytes, "Name"), "Quorv Clock - " + name);
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(file).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0600u);
        QCOMPARE(QDir(folder_).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});

        QProcess validate;
        validate.start("desktop-file-validate", {file});
        QVERIFY(validate.waitForFinished(10000));
        QVERIFY2(validate.exitCode() == 0,
                 validate.readAllStandardOutput() + validate.readAllStandardError());

        // GLib's launcher, as desktop sessions start the entry.
        QProcess launch;
        launch.start("gio", {"launch", file});
        QVERIFY(launch.waitForFinished(10000));
        QCOMPARE(launch.exitCode(), 0);
        QTRY_VERIFY(ReadAll(out).endsWith('\n'));
        QCOMPARE(QString::fromUtf8(ReadAll(out)), program + '\n' + name + '\n');
        // Once the program is gone (its package removed), the entry starts nothing.
        QVERIFY(QFile::remove(out));
        QVERIFY(QFile::rename(program, program + ".gone"));
        launch.start("gio", {"launch", file});
        QVERIFY(launch.waitForFinished(10000));
        QVERIFY(launch.exitCode() != 0);
        QVERIFY(!QFile::exists(out));

        UpdateAutorun(*entries_, program, name, 1);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(AutorunState(*entries_, program, name, 1), 1);
    }

    // What a Run entry of another kind does: (the entry as found, Autorun, whether
    // the user changed it in the dialog) → the entry afterwards, and the state.
    void entriesNotOurs_data() {
        QTest::addColumn<QByteArray>("found");  // "%1": the data we expect
        QTest::addColumn<int>("autorun");
        QTest::addColumn<bool>("changedByUser");
        QTest::addColumn<bool>("replaced");  // false: left exactly as found
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("state");
        const QByteArray foreign =
            "[Desktop Entry]\nType=Application\nName=x\nExec=/other/quorv-clock Beijing\n"
            "X-Quorv-Run-Data=/other/quorv-clock Beijing\n";
        const QByteArray users = "[Desktop Entry]\nType=Application\nName=x\nExec=myclock\n";
        const QByteArray hidden =
            "[Desktop Entry]\nType=Application\nName=x\nExec=x\nX-Quorv-Run-Data=%1\nHidden=true\n";
        const QByteArray gnomeOff =
            "[Desktop Entry]\nType=Application\nName=x\nExec=x\n"
            "X-Quorv-Run-Data=%1\nX-GNOME-Autostart-enabled=false\n";
        QTest::newRow("another installation, exit") << foreign << 0 << false << false << false << 1;
        QTest::newRow("another installation, off") << foreign << 1 << true << false << false << 1;
        QTest::newRow("another installation, on in the dialog")
            << foreign << 0 << true << true << false << 0;
        QTest::newRow("the user's own, exit") << users << 0 << false << false << false << 1;
        QTest::newRow("Hidden, exit") << hidden << 0 << false << false << false << 1;
        QTest::newRow("Hidden, exit with Autorun 1") << hidden << 1 << false << false << false << 1;
        QTest::newRow("Hidden, on in the dialog") << hidden << 0 << true << true << false << 0;
        QTest::newRow("Hidden, off in the dialog") << hidden << 1 << true << false << true << 1;
        QTest::newRow("GNOME off, exit") << gnomeOff << 0 << false << false << false << 1;
        QTest::newRow("GNOME off, on in the dialog") << gnomeOff << 0 << true << true << false << 0;
    }
    void entriesNotOurs() {
        QFETCH(QByteArray, found);
        QFETCH(int, autorun);
        QFETCH(bool, changedByUser);
        QFETCH(bool, replaced);
        QFETCH(bool, removed);
        QFETCH(int, state);
        const QString file = entries_->EntryFile(AutorunValueName("Beijing"));
        QVERIFY(QDir().mkpath(folder_));
        found.replace("%1", AutorunData(program_, "Beijing").toUtf8());
        WriteFile(file, found);
        UpdateAutorun(*entries_, program_, "Beijing", autorun, changedByUser);
        QCOMPARE(QFile::exists(file), !removed);
        if (!removed) {
            QCOMPARE(ReadAll(file) == found, !replaced);
        }
        QCOMPARE(AutorunState(*entries_, program_, "Beijing", autorun), state);
    }

    // What the settings dialog shows: before the clock first ends there is no
    // entry, and the stored choice stands; an entry of ours speaks for itself.
    void stateShown_data() {
        QTest::addColumn<QByteArray>("found");  // empty: no entry; "%1": the data we expect
        QTest::addColumn<int>("autorun");
        QTest::addColumn<int>("state");
        const QByteArray ours =
            "[Desktop Entry]\nType=Application\nName=x\nExec=x\n"
            "X-Quorv-Run-Data=%1\n";
        QTest::newRow("no entry yet, Autorun 0") << QByteArray() << 0 << 0;
        QTest::newRow("no entry yet, Autorun 1") << QByteArray() << 1 << 1;
        QTest::newRow("turned off by the desktop") << ours + "Hidden=true\n" << 0 << 1;
        QTest::newRow("ours, Autorun 1") << ours << 1 << 0;
    }
    void stateShown() {
        QFETCH(QByteArray, found);
        QFETCH(int, autorun);
        QFETCH(int, state);
        if (!found.isEmpty()) {
            QVERIFY(QDir().mkpath(folder_));
            WriteFile(entries_->EntryFile(AutorunValueName("Beijing")),
                      found.replace("%1", AutorunData(program_, "Beijing").toUtf8()));
        }
        QCOMPARE(AutorunState(*entries_, program_, "Beijing", autorun), state);
    }

    // Each clock has its own file, whatever the names have in common; names that
    // differ only in letter case are one clock, as everywhere else.
    void oneClockNeverTouchesAnother() {
        const QStringList names{"Beijing",
                                "Beijing2",
                                "a b",
                                "a_20b",
                                "a-b",
                                "北京",
                                QString(300, 'n'),
                                QString(299, 'n') + 'm'};
        for (const QString& name : names) {
            UpdateAutorun(*entries_, program_, name, 0);
        }
        QCOMPARE(QDir(folder_).entryList(QDir::Files).size(), names.size());
        for (const QString& file : QDir(folder_).entryList(QDir::Files)) {
            QVERIFY(file.toUtf8().size() <= 255);
        }
        UpdateAutorun(*entries_, program_, "Beijing", 1);
        for (const QString& name : names) {
            QCOMPARE(AutorunState(*entries_, program_, name, 1), name == "Beijing" ? 1 : 0);
        }
        QCOMPARE(entries_->EntryFile(AutorunValueName("BEIJING2")),
                 entries_->EntryFile(AutorunValueName("Beijing2")));
    }

    // The entry names the program as the user starts it: an AppImage, not its mount.
    void programIsTheAppImage() {
        const QString image = dir_->filePath("Quorv_Clock.AppImage");
        WriteFile(image, "image");
        const QByteArray saved = qgetenv("APPIMAGE");
        qputenv("APPIMAGE", QFile::encodeName(image));
        const QString withImage = LaunchableProgramPath();
        // This path names no existing file, so the variable must be ignored and the running
        // executable used instead.
        qputenv("APPIMAGE", QFile::encodeName(dir_->filePath("gone.AppImage")));
        const QString gone = LaunchableProgramPath();
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the changed variable to later tests.
        saved.isNull() ? qunsetenv("APPIMAGE") : qputenv("APPIMAGE", saved);
        QCOMPARE(withImage, image);
        QCOMPARE(gone, QFileInfo("/proc/self/exe").canonicalFilePath());
        QCOMPARE(LaunchableProgramPath(), QFileInfo("/proc/self/exe").canonicalFilePath());
    }
};

// Provides the application object for QProcess and the timed waits without needing a display.
QTEST_GUILESS_MAIN(TestAutorun)
#include "test_autorun.moc"
