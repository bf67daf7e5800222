/*
 * Runs the path and resource functions against real files and checks the paths, permission bits
 * and bytes that result. QTest calls init() before each test function and each data row, so every
 * run starts with a new folder in root_ and with XDG_DATA_HOME pointing into it. The environment
 * belongs to the whole process: tests that change HOME or XDG_CONFIG_HOME put them back through a
 * scope guard, which also runs when a failed check returns early. A slot ending in _data fills the
 * table that the slot of the same name fetches from.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "app/clock_app.h"
#include "app/init_paths.h"
#include "platform/file_paths.h"
#include "platform/linux/sqlite_store.h"
#include "platform/linux/xdg_autostart.h"

#include <pwd.h>
#include <unistd.h>

namespace {

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits. A failed
// stat gives -1, which no mode equals, so a missing file cannot pass a comparison.
int Mode(const QString& path) {
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A file that cannot be opened reads as empty, the same as an empty file. alarmSoundLinkLeft
// relies on this for its missing target; elsewhere a size or result check has to tell the two
// apart.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The data folder, the files in it, and the built-in alarm sound.
class TestDataFolder : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        // Assigning the new folder destroys the previous QTemporaryDir, which removes its folder
        // with everything in it.
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        // Neither "data" nor "nested" exists yet, so InitPaths has to make the levels above its
        // own folders too.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_->filePath("data/nested")));
    }

    void firstStartCreatesTheFolders() {
        ClockApp app(CreatePlatformServices());
        // The name must be set before InitPaths, which builds the alarm file's name from it.
        app.ClockName = "Beijing";
        InitPaths(app);
        const QString quorvSoft = root_->filePath("data/nested/QuorvSoft/");
        QCOMPARE(app.DataFolder, quorvSoft + "Quorv Clock/");
        QCOMPARE(app.AlarmSoundPath, app.DataFolder + "alarm.wav");
        QCOMPARE(app.AlarmFilePath, app.DataFolder + "Beijing.cfg");
        // applicationDirPath() ends without a slash, while the folder fields carry one so that
        // file names can be appended directly.
        QCOMPARE(app.AppFolder, QCoreApplication::applicationDirPath() + '/');
        // Created for the user alone, the missing folders above them too.
        for (const QString& folder : {root_->filePath("data"), quorvSoft, app.DataFolder}) {
            // The comparison is exact: a folder made with 0777 under a umask of 022 would have
            // 0755 and fail here.
            QCOMPARE(Mode(folder), 0700);
        }
    }

    void relativeDataHomeIsIgnored() {
        const QByteArray savedHome = qgetenv("HOME");
        const auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });
        const QString home = root_->filePath("home");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_DATA_HOME", "relative/data");
        // The XDG rules accept absolute paths only, so a relative value has to give the same
        // fallback below $HOME as an unset one. The test never makes the home folder; the answer
        // comes from the variable alone.
        QCOMPARE(GetSpecialFolder(CSIDL_APPDATA), home + "/.local/share/");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(GetSpecialFolder(CSIDL_APPDATA), home + "/.local/share/");
    }

    // The settings store, the autostart entries and the data folder follow one
    // rule for the home folder: $HOME when absolute, else the password database's.
    void oneHomeForStoreAndData_data() {
        QTest::addColumn<QByteArray>("home");  // "-": unset
        QTest::newRow("unset") << QByteArray("-");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("relative") << QByteArray("some/where");
    }
    void oneHomeForStoreAndData() {
        QFETCH(QByteArray, home);
        const QByteArray saved[] = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"),
                                    qgetenv("XDG_DATA_HOME")};
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", saved[0]);
            qputenv("XDG_CONFIG_HOME", saved[1]);
            qputenv("XDG_DATA_HOME", saved[2]);
        });
        // Unset and empty are separate cases, because on Linux qputenv with an empty value leaves
        // the variable in the environment.
        home == "-" ? qunsetenv("HOME") : qputenv("HOME", home);
        qunsetenv("XDG_CONFIG_HOME");
        // A relative value here, with XDG_CONFIG_HOME unset, makes all three lookups below fall
        // back to the home folder.
        qputenv("XDG_DATA_HOME", "relative/data");
        const QString passwdHome = QFile::decodeName(getpwuid(getuid())->pw_dir);
        QVERIFY(passwdHome.startsWith('/'));
        QCOMPARE(DefaultRegistryFile(),
                 passwdHome + "/.config/QuorvSoft/Quorv Clock/registry.sqlite3");
        QCOMPARE(DefaultAutostartFolder(), passwdHome + "/.config/autostart/");
        QCOMPARE(GetSpecialFolder(CSIDL_APPDATA), passwdHome + "/.local/share/");
    }

    // Whatever the name, the alarm file is in the data folder; an existing file
    // under another letter case belongs to the clock.
    void alarmFileStaysInTheDataFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("Default") << "Default"
                                 << ""
                                 << "Default.cfg";
        QTest::newRow("other case on disk") << "Beijing"
                                            << "beijing.cfg"
                                            << "beijing.cfg";
        // The leading dot becomes %2E and every slash %2F, the characters' hexadecimal codes;
        // later dots stay. Without slashes the whole name is one path component and cannot climb
        // out of the folder.
        QTest::newRow("parent folder") << "../../etc/passwd"
                                       << ""
                                       << "%2E.%2F..%2Fetc%2Fpasswd.cfg";
        QTest::newRow("hidden") << ".profile"
                                << ""
                                << "%2Eprofile.cfg";
        // 400 letters and ".cfg" would make 404 bytes. The empty fileName skips the exact
        // comparison, so the row checks only the folder, the length limit and that the file can be
        // made.
        QTest::newRow("long") << QString(400, u'n') << ""
                              << "";
    }
    void alarmFileStaysInTheDataFolder() {
        QFETCH(QString, name);
        QFETCH(QString, existing);
        QFETCH(QString, fileName);
        ClockApp app(CreatePlatformServices());
        app.ClockName = "probe";
        InitPaths(app);  // makes the folder
        if (!existing.isEmpty()) {
            QFile file(app.DataFolder + existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The second call has to work out the path afresh for the new name, now with `existing`
        // already on disk.
        app.ClockName = name;
        InitPaths(app);
        const QFileInfo alarmFile(app.AlarmFilePath);
        QCOMPARE(alarmFile.absolutePath() + '/', app.DataFolder);
        // Linux file systems commonly limit a name to 255 bytes, not characters, hence the count
        // in UTF-8.
        QVERIFY(alarmFile.fileName().toUtf8().size() <= 255);
        if (!fileName.isEmpty()) {
            QCOMPARE(alarmFile.fileName(), fileName);
        }
        // The path works: a file can be made there.
        QFile file(app.AlarmFilePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void pathExists_data() {
        QTest::addColumn<QString>("path");  // "@" stands for the temporary folder
        QTest::addColumn<bool>("exists");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("missing") << "@/missing" << false;
        QTest::newRow("folder") << "@" << true;
        QTest::newRow("folder with slash") << "@/" << true;
        QTest::newRow("file") << "@/file" << true;
        QTest::newRow("file, blanks around") << "  @/file " << true;
        // The explicit length keeps the NUL in the string: 6 units for "@/file", 1 for the NUL and
        // 8 for "/missing" make 15.
        QTest::newRow("file, cut at a NUL") << QString::fromUtf16(u"@/file\0/missing", 15) << true;
        QTest::newRow("below a file") << "@/file/x" << false;
        // The link itself is there, but its target is not, and the target decides.
        QTest::newRow("dangling link") << "@/link" << false;
    }
    void pathExists() {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFile file(root_->filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(root_->filePath("missing"), root_->filePath("link")));
        QCOMPARE(PathExists(path.replace(u'@', root_->path())), exists);
    }

    void alarmSoundIsAPcmWave() {
        const QString path = root_->filePath("alarm.wav");
        QVERIFY(WriteResourceFile(path, "ALARM"));
        const QByteArray wav = ReadAll(path);
        QCOMPARE(wav, ReadAll(":/ALARM"));
        QCOMPARE(Mode(path), 0600);
        // Must come before the reads by offset below, which reach byte 43. It also rules out that
        // the comparison with the resource passed on two empty reads.
        QVERIFY(wav.size() > 44);
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out the 8 bytes of the tag and of the size field itself.
        QCOMPARE(u32(4), quint32(wav.size() - 8));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(u16(20), quint16(1));  // PCM
        QCOMPARE(u16(22), quint16(2));
        QCOMPARE(u32(24), quint32(44100));
        QCOMPARE(u16(34), quint16(16));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        // A frame is 2 channels of 2 bytes, so one second takes 44100 * 4 = 176400 bytes; 246960
        // bytes of data would be 1.4 seconds.
        const double seconds = u32(40) / (44100.0 * 4);
        QVERIFY2(seconds > 1.3 && seconds < 1.5, qPrintable(QString::number(seconds)));
    }

    // Every start writes the sound again, unless the file there is read-only.
    void alarmSoundRewrite_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("writable") << 0644 << true;
        QTest::newRow("read-only") << 0444 << false;
        QTest::newRow("no permissions") << 0 << false;
    }
    void alarmSoundRewrite() {
        QFETCH(int, mode);
        QFETCH(bool, rewritten);
        const QString path = root_->filePath("alarm.wav");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own sound");
        }
        // chmod sets the mode exactly, whereas a mode given at creation would pass through the
        // umask.
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QCOMPARE(WriteResourceFile(path, "ALARM"), rewritten);
        // A rewritten file keeps its own mode: 0644 stays and is not narrowed to the 0600 of a
        // newly made one.
        QCOMPARE(Mode(path), mode);
        // Without this the row with mode 0 could not be read back.
        chmod(QFile::encodeName(path).constData(), 0600);
        QCOMPARE(ReadAll(path) == ReadAll(":/ALARM"), rewritten);
        // Nothing is left beside it.
        QCOMPARE(QDir(root_->path()).entryList(QDir::Files), QStringList{"alarm.wav"});
    }

    // A link put there is the user's choice of sound: neither it nor what it
    // points to is written, also when that does not exist yet.
    void alarmSoundLinkLeft_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("to the user's file") << true;
        QTest::newRow("to a file still missing") << false;
    }
    void alarmSoundLinkLeft() {
        QFETCH(bool, targetExists);
        // The target has a folder of its own, so the listing at the end shows any file made
        // through the link.
        const QString mine = root_->filePath("music/mine.wav");
        QVERIFY(QDir().mkpath(root_->filePath("music")));
        if (targetExists) {
            QFile file(mine);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own sound");
        }
        const QString path = root_->filePath("alarm.wav");
        QVERIFY(QFile::link(mine, path));
        QVERIFY(!WriteResourceFile(path, "ALARM"));
        QCOMPARE(QFileInfo(path).symLinkTarget(), mine);
        QCOMPARE(QFile::exists(mine), targetExists);
        QCOMPARE(ReadAll(mine), targetExists ? QByteArray("the user's own sound") : QByteArray());
        QCOMPARE(QDir(root_->filePath("music")).entryList(QDir::Files),
                 targetExists ? QStringList{"mine.wav"} : QStringList());
    }

    void nothingToWrite() {
        QVERIFY(!WriteResourceFile(root_->filePath("x.bin"), "NO_SUCH_RESOURCE"));
        QVERIFY(!QFile::exists(root_->filePath("x.bin")));
        QVERIFY(!WriteResourceFile("", "ALARM"));
        // A missing folder makes the write fail.
        QVERIFY(!WriteResourceFile(root_->filePath("no/such/folder/alarm.wav"), "ALARM"));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

// The tests need a QCoreApplication for applicationDirPath(), but no display.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
