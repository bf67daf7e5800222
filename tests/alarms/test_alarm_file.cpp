/*
 * Checks how alarm files are read, written and cleaned up, at the level of single bytes. Expected
 * bytes come from RecordFixture, built apart from the encoder, so loading and saving are each held
 * against the file format and not only against each other. The tests share one temporary folder
 * and one path in it, so each has to leave the folder as it found it. The later tests run the
 * separate alarm_file_tool, because a save that is killed or meets a full disk needs a process of
 * its own.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "alarms/alarm_file.h"
#include "alarms/alarm_fixture.h"

namespace {

// Record i rings at 06:00 plus i minutes, as a fraction of a day: record 1 holds 361 / 1440. The
// distinct times let a test see that the order was kept.
QByteArray Records(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        RecordFixture r;
        r.Time = (6 * 60 + i) / 1440.0;
        bytes += r.Bytes();
    }
    return bytes;
}

// The QFile's destructor flushes and closes the file, so the caller can load it right after.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that can't be opened reads like an empty one; callers compare with bytes that are not
// empty, so a missing file still fails them.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QUORV_BUILD_DIR has to name the folder that holds the built alarm_file_tool.
QString Tool() {
    return qEnvironmentVariable("QUORV_BUILD_DIR") + QStringLiteral("/alarm_file_tool");
}

}  // namespace

class TestAlarmFile : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs this before each data row and cleanup() after it, so no row sees the file of
    // another.
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath("Default.cfg");
    }
    // This removes a file, a link or a FIFO but no folder: a test that puts a folder at path_ has
    // to remove it itself.
    void cleanup() { QFile::remove(path_); }

    // A record is 566 bytes, and the count is the size divided by that, rounded with halves going
    // to the even number: 849 / 566 = 1.5 gives 2, 848 gives 1, and 283 / 566 = 0.5 gives 0.
    // Beyond 128 records the load reports failure, yet the count is still set to 128.
    void recordCount_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty file") << QByteArray() << 0 << true;
        QTest::newRow("1,132 bytes") << Records(2) << 2 << true;
        QTest::newRow("849 bytes: half up to the even two") << Records(2).left(849) << 2 << true;
        QTest::newRow("848 bytes") << Records(2).left(848) << 1 << true;
        QTest::newRow("283 bytes: half down to the even none") << Records(1).left(283) << 0 << true;
        QTest::newRow("129 records") << Records(129) << 128 << false;
    }
    void recordCount() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(bool, ok);
        QVERIFY(WriteFile(path_, bytes));
        AlarmTable table{};
        // A start value no row expects, so a load that leaves the count alone is noticed.
        std::int32_t n = -1;
        QCOMPARE(LoadAlarms(path_, table, n), ok);
        QCOMPARE(n, count);
        for (int i = 0; i < std::min(count, 2); ++i) {
            QCOMPARE(table[i].Enabled, 1);
            // Rounded, because a minute divided by 1440 is seldom exact in a double.
            QCOMPARE(qRound(table[i].AlarmTime * 1440), 6 * 60 + i);
        }
    }

    // The second of 849 bytes has its numbers and 27 bytes of its note; the rest
    // reads as an empty record would.
    void shortLastRecord() {
        // 283 bytes are the 56 before the note and 27 of the note, enough for the whole default
        // text "Wake up". No byte of the sound is there, yet it must come out at its full length
        // of 255 blanks.
        RecordFixture second;
        second.Enabled = 1;
        second.Action = 3;
        QVERIFY(WriteFile(path_, RecordFixture().Bytes() + second.Bytes().left(283)));
        AlarmTable table{};
        std::int32_t n = 0;
        QVERIFY(LoadAlarms(path_, table, n));
        QCOMPARE(n, 2);
        QCOMPARE(table[1].Action, 3);
        QCOMPARE(table[1].Note.trimmed(), QStringLiteral("Wake up"));
        QCOMPARE(table[1].Sound.trimmed(), QString());
        QCOMPARE(table[1].Sound.size(), 255);
    }

    void missingFileIsNoAlarms() {
        AlarmTable table{};
        // Not 0, so the test shows that the count is reset when there is no file.
        std::int32_t n = 5;
        QVERIFY(LoadAlarms(path_, table, n));
        QCOMPARE(n, 0);
    }

    void unreadableFile() {
        QVERIFY(QDir().mkpath(path_));  // a folder where the file should be
        AlarmTable table{};
        std::int32_t n = 5;
        QVERIFY(!LoadAlarms(path_, table, n));
        // A failed load sets the count to 0 too, so a caller never goes on with a stale one.
        QCOMPARE(n, 0);
        QDir().rmdir(path_);
    }

    void fieldsAndReservedRoundTrip() {
        RecordFixture r;
        r.Time = 0.75;
        r.Enabled = 0;
        r.TipShown = 1;  // saved while its notice was open
        r.Action = 4;
        r.Playtime = 2;
        r.ReservedFill = 100;
        r.Note = "   three trailing spaces   ";
        r.Sound = "/home/user/alarm one.wav";
        QVERIFY(WriteFile(path_, r.Bytes()));
        AlarmTable table{};
        std::int32_t n = 0;
        QVERIFY(LoadAlarms(path_, table, n));
        QCOMPARE(n, 1);
        QCOMPARE(table[0].AlarmTime, 0.75);
        QCOMPARE(table[0].Enabled, 0);
        // The stored 1 is dropped on loading, which is why the test sets it again before it
        // compares the bytes.
        QCOMPARE(table[0].TipShown, 0);  // no notice open at start-up
        QCOMPARE(table[0].Action, 4);
        QCOMPARE(table[0].Playtime, 2);
        // Compared untrimmed: blanks at the start of a note belong to the text, and trimmed()
        // would hide their loss.
        QVERIFY(table[0].Note.startsWith(QStringLiteral("   three trailing spaces   ")));
        // ASCII decodes to one character a byte with the padding kept, hence 255 here and
        // trimmed() in the other tests.
        QCOMPARE(table[0].Note.size(), 255);
        // Written back as it was read, TipShown aside.
        table[0].TipShown = 1;
        // The byte comparison also covers the reserved bytes, which none of the field checks above
        // looks at.
        QCOMPARE(EncodeAlarmRecord(table[0]), r.Bytes());
    }

    // Each field on its own: GB18030 (GBK for what GBK has), UTF-8 only where
    // that alone reads the field whole.
    void texts_data() {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QByteArray>("sound");
        QTest::addColumn<QString>("noteText");
        QTest::addColumn<QString>("soundText");
        // 学习, 喂猫 and 牛 in GBK happen to be valid UTF-8 too ("ѧϰ", "ιè", "ţ").
        QTest::newRow("学习 in GBK") << QByteArray("\xd1\xa7\xcf\xb0") << QByteArray("/a.wav")
                                     << QStringLiteral("学习") << QStringLiteral("/a.wav");
        QTest::newRow("喂猫 and 牛 in GBK")
            << QByteArray("\xce\xb9\xc3\xa8") << QByteArray("\xc5\xa3") << QStringLiteral("喂猫")
            << QStringLiteral("牛");
        // 起床 and a path under 音乐 in GBK, from a Chinese system.
        QTest::newRow("GBK") << QByteArray("\xc6\xf0\xb4\xb2")
                             << QByteArray("C:\\\xd2\xf4\xc0\xd6\\a.wav") << QStringLiteral("起床")
                             << QStringLiteral("C:\\音乐\\a.wav");
        // An earlier version wrote UTF-8: 起床了 is no GB18030 (its last byte pairs with a blank).
        QTest::newRow("UTF-8 beside GBK")
            << QByteArray("\xe8\xb5\xb7\xe5\xba\x8a\xe4\xba\x86") << QByteArray("\xd2\xf4\xc0\xd6")
            << QStringLiteral("起床了") << QStringLiteral("音乐");
        // One character beyond the 16-bit range: four bytes in the file, two UTF-16 units in the
        // QString. The empty sound is a field of blanks.
        QTest::newRow("four-byte GB18030")
            << QByteArray("\x94\x39\xfc\x36") << QByteArray() << QStringLiteral("😀") << QString();
    }
    void texts() {
        QFETCH(QByteArray, note);
        QFETCH(QByteArray, sound);
        QFETCH(QString, noteText);
        QFETCH(QString, soundText);
        RecordFixture r;
        r.Note = note;
        r.Sound = sound;
        AlarmTable table{};
        std::int32_t n = 0;
        // Decodes straight from memory, so a failing row points at the text rules and not at file
        // access.
        QVERIFY(DecodeAlarmFile(r.Bytes(), table, n));
        QCOMPARE(n, 1);
        QCOMPARE(table[0].Note.trimmed(), noteText);
        QCOMPARE(table[0].Sound.trimmed(), soundText);
    }

    // A file loaded and saved after a change to another record keeps the bytes of
    // every record not changed, whatever its texts hold.
    void untouchedRecordsKeepTheirBytes_data() {
        // Each note is one that decoding and encoding again could change: a field ending in half a
        // character, bytes valid in two encodings or in none, or a NUL. The record therefore has
        // to be written from the bytes it was read from.
        QTest::addColumn<QByteArray>("note");
        const QByteArray nao("\xc4\xd6");  // 闹 in GBK
        QTest::newRow("127 GBK characters") << nao.repeated(127);
        // 127 characters take 254 bytes, so the lone first byte of the next one fills the field to
        // exactly 255.
        QTest::newRow("GBK cut inside its 128th character") << nao.repeated(127) + "\xc4";
        QTest::newRow("UTF-8 that is valid GB18030 too") << QByteArray("\xe9\x97\xb9").repeated(84);
        QTest::newRow("neither GB18030 nor UTF-8") << QByteArray("\xff\x80\xfe\x39\xfe\x39 x");
        // The length is given because a QByteArray made from a plain literal would end at the
        // first NUL.
        QTest::newRow("NUL inside") << QByteArray("a\0b\0\0", 5);
    }
    void untouchedRecordsKeepTheirBytes() {
        QFETCH(QByteArray, note);
        RecordFixture first;
        first.Note = note;
        first.Sound = "C:\\\xd2\xf4\xc0\xd6\\a.wav";
        RecordFixture second;
        second.Time = 8 / 24.0;
        QVERIFY(WriteFile(path_, first.Bytes() + second.Bytes()));
        AlarmTable table{};
        std::int32_t n = 0;
        QVERIFY(LoadAlarms(path_, table, n));
        QCOMPARE(n, 2);
        // Only the second record changes, so the first has to come back byte for byte although the
        // whole file is written anew.
        table[1].Enabled = 0;  // "禁用" on the 08:00 alarm
        QVERIFY(SaveAlarms(path_, table, n));
        // The expected second record differs from the loaded one in this field alone; its texts
        // have to survive the change as well.
        second.Enabled = 0;
        QCOMPARE(ReadFile(path_), first.Bytes() + second.Bytes());
    }

    // A character whose bytes begin at the end of one text field and go on in the
    // next (a damaged or foreign file) is read in neither: each field on its own.
    void characterNeverCrossesAField_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("split");
        RecordFixture r;
        // 253 + 2 bytes fill the note's 255, so the third byte of the character is the first of
        // the sound, directly behind it in the file.
        r.Note = QByteArray(253, 'a') + "\xe4\xb8";  // 中 is E4 B8 AD in UTF-8
        r.Sound = "\xad";
        QTest::newRow("UTF-8, note into sound") << r.Bytes() << QStringLiteral("中");
        RecordFixture first;
        // 254 blanks and one byte fill the sound, the last field of the record. The other half
        // opens the next record's note, behind that record's 56 leading bytes, so only a decoder
        // that runs the text fields together would join the two.
        first.Sound = QByteArray(254, ' ') + "\xc4";  // 你 is C4 E3 in GBK
        RecordFixture second;
        second.Note = "\xe3";
        QTest::newRow("GBK, one record into the next")
            << first.Bytes() + second.Bytes() << QStringLiteral("你");
    }
    void characterNeverCrossesAField() {
        QFETCH(QByteArray, file);
        QFETCH(QString, split);
        AlarmTable table{};
        std::int32_t n = 0;
        QVERIFY(DecodeAlarmFile(file, table, n));
        for (std::int32_t i = 0; i < n; ++i) {
            // Only the joined character is ruled out; what the stray halves decode to is left
            // open. The message gives the index of the record.
            QVERIFY2(!table[i].Note.contains(split) && !table[i].Sound.contains(split),
                     qPrintable(QString::number(i)));
        }
    }

    // A new text is stored as GB18030, two bytes to a Chinese character, and cut
    // after the last character that fits the 255 bytes.
    void newTextStoredAsGb18030_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        // Counted in UTF-16 units because the test cuts with QString::left(), where a character
        // such as 😀 counts as two.
        QTest::addColumn<int>("kept");     // UTF-16 units of the text that the field holds
        const QString nao(QChar(0x95f9));  // 闹
        const QByteArray naoGbk("\xc4\xd6");
        QTest::newRow("127 Chinese") << nao.repeated(127) << naoGbk.repeated(127) + ' ' << 127;
        QTest::newRow("128 characters, one of them ASCII")
            << nao.repeated(127) + '!' << naoGbk.repeated(127) + '!' << 128;
        // 128 × 2 = 256 bytes is one too many, so the last character goes as a whole and a blank
        // takes the free byte.
        QTest::newRow("128 Chinese: the last left out")
            << nao.repeated(128) << naoGbk.repeated(127) + ' ' << 127;
        // 126 × 2 = 252 bytes leave three, too few for a four-byte character: it is dropped whole
        // and three blanks fill the field.
        QTest::newRow("a four-byte character left out whole")
            << nao.repeated(126) + QStringLiteral("😀") << naoGbk.repeated(126) + "   " << 126;
        QTest::newRow("ASCII beyond 255") << QString(300, u'x') << QByteArray(255, 'x') << 255;
    }
    void newTextStoredAsGb18030() {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        QFETCH(int, kept);
        // FitAlarmText has to cut at the same place as the encoder, so that a text fitted
        // beforehand is the one found after a restart.
        QCOMPARE(FitAlarmText(text), text.left(kept));
        AlarmRecord alarm;
        alarm.Note = text;
        const QByteArray bytes = EncodeAlarmRecord(alarm);
        QCOMPARE(bytes.size(), 566);
        // The note starts at byte 56, and the sound takes the 255 bytes after it: 56 + 255 + 255 =
        // 566.
        QCOMPARE(bytes.mid(56, 255), field);
        // Read back after a restart as it was stored.
        AlarmTable table{};
        std::int32_t n = 0;
        QVERIFY(DecodeAlarmFile(bytes, table, n));
        QCOMPARE(table[0].Note.trimmed(), text.left(kept));
    }

    void saveWritesRecordsInOrder() {
        AlarmTable table{};
        for (int i = 0; i < 3; ++i) {
            table[i].AlarmTime = (6 * 60 + i) / 1440.0;
            table[i].Enabled = 1;
            table[i].Note = QStringLiteral("Wake up");
            table[i].Sound = kDefaultAlarmSound;
            for (int k = 0; k < 32; ++k) {
                // These values, 24 to 55, and the texts above repeat the defaults of
                // RecordFixture, since the result is compared with Records(3). Change them
                // together.
                table[i].Reserved[k] = static_cast<std::uint8_t>(24 + k);
            }
        }
        QVERIFY(SaveAlarms(path_, table, 3));
        QCOMPARE(ReadFile(path_), Records(3));
        QCOMPARE(QFile(path_).size(), 1698);
        // Qt keeps the owner, user, group and other rights in one hex digit each. The mask drops
        // the owner's digit, which leaves read and write for the user and nothing for group or
        // others.
        QCOMPARE(QFile::permissions(path_) & 0x0777,
                 QFileDevice::ReadUser | QFileDevice::WriteUser);
        // The whole folder is listed, so a temporary file left by the save would show up.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{"Default.cfg"});
    }

    void lastAlarmDeletedLeavesNoFile() {
        QVERIFY(WriteFile(path_, Records(1)));
        AlarmTable table{};
        // A count of 0 deletes the file instead of writing an empty one; the load below then takes
        // the missing file as no alarms.
        QVERIFY(SaveAlarms(path_, table, 0));
        QVERIFY(!QFile::exists(path_));
        std::int32_t n = 7;
        QVERIFY(LoadAlarms(path_, table, n));
        QCOMPARE(n, 0);
    }

    // What is no regular file is left as it is, also behind a link.
    void saveLeavesWhatIsNoFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("FIFO") << "fifo" << 1;
        // With no alarms left a save deletes the file, and that path has to spare a FIFO too.
        QTest::newRow("FIFO, no alarms left") << "fifo" << 0;
        QTest::newRow("link to a FIFO") << "link" << 1;
        QTest::newRow("folder") << "folder" << 1;
    }
    void saveLeavesWhatIsNoFile() {
        QFETCH(QString, kind);
        QFETCH(int, count);
        const QString fifo = dir_.filePath("fifo");
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path_));
        } else {
            // For the link the FIFO gets a name of its own and path_ only points to it; otherwise
            // it stands at path_ itself.
            QCOMPARE(mkfifo(QFile::encodeName(kind == "link" ? fifo : path_).constData(), 0600), 0);
        }
        if (kind == "link") {
            QVERIFY(QFile::link(fifo, path_));
        }
        // A guard, because a failed check returns from the test at once. It covers all kinds:
        // remove() takes the link or the FIFO, rmdir() the folder, and a call that doesn't apply
        // just fails.
        const auto removeAll = qScopeGuard([&] {
            QFile::remove(path_);
            QFile::remove(fifo);
            QDir().rmdir(path_);
        });
        AlarmTable table{};
        table[0].Enabled = 1;
        QVERIFY(!SaveAlarms(path_, table, count));
        const QFileInfo left(path_);
        QCOMPARE(left.isSymLink(), kind == "link");
        QCOMPARE(left.isDir(), kind == "folder");
        // exists() and isFile() follow a link, so this also shows that the FIFO behind it is still
        // there and was not replaced by a file.
        QVERIFY(left.exists() && !left.isFile());
        // Nothing written beside it either.
        QCOMPARE(QDir(dir_.path()).entryList({"Default.cfg.*"}, QDir::AllEntries | QDir::System),
                 QStringList());
    }

    void saveIntoMissingFolderFails() {
        AlarmTable table{};
        table[0].Enabled = 1;
        // Saving doesn't create the folder; it reports failure.
        QVERIFY(!SaveAlarms(dir_.filePath("gone/Default.cfg"), table, 1));
    }

    // Ended at any moment of a save, the file is the old one or the new one.
    void killedDuringSaves() {
        const QByteArray two = ReadFileAfterToolSave(2), three = ReadFileAfterToolSave(3);
        QCOMPARE(two.size(), 1132);
        QCOMPARE(three.size(), 1698);
        for (int round = 0; round < 60; ++round) {
            QProcess tool;
            tool.start(Tool(), {"loop", path_});
            QVERIFY(tool.waitForStarted());
            // From 1 to 39 saves. At least one has to finish before the kill, since in the first
            // round there is no file yet; the varying number spreads the kills over different
            // moments.
            const int saves = QRandomGenerator::global()->bounded(1, 40);
            int seen = 0;
            while (seen < saves) {
                // The tool prints and flushes a line after each save, so a line read means a save
                // done, while the next may already be under way.
                QVERIFY(tool.waitForReadyRead(10000));
                while (tool.canReadLine()) {
                    tool.readLine();
                    ++seen;
                }
            }
            // On Unix this is SIGKILL: the tool gets no chance to finish the save or tidy up.
            tool.kill();
            // Waits until the process is gone, so nothing writes to the file while it is read.
            tool.waitForFinished();
            const QByteArray now = ReadFile(path_);
            // The tool saves two and three alarms in turn, so both contents are right; a mix, a
            // short file or none at all is not.
            QVERIFY2(now == two || now == three, qPrintable(QString::number(now.size())));
        }
        // Whatever the kills left beside the file is found as a leftover.
        RemoveUnfinishedSaves(path_);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{"Default.cfg"});
    }

    // A file system with room for the old file only.
    void fullFileSystemKeepsOldFile() {
        // Mounting needs a mount namespace of its own, which many users and containers may not
        // create; trying it with "true" finds out before the real run.
        if (QStandardPaths::findExecutable("unshare").isEmpty() ||
            QProcess::execute("unshare", {"-m", "true"}) != 0) {
            QSKIP("no mount namespace for a small file system here");
        }
        // The old file and the filler use up the 4 KiB, so a new file has no room for its data.
        // Under "set -e" a failed step ends the script with an error; the filler's expected
        // failure is caught by "|| true" and the tool's by the "if".
        const QString script = QStringLiteral(
            "set -e; d=$(mktemp -d); mount -t tmpfs -o size=4k tmpfs \"$d\"; "
            "head -c 566 /dev/zero | tr '\\0' 'a' >\"$d/Default.cfg\"; "
            "cat /dev/zero >\"$d/filler\" 2>/dev/null || true; "
            "if \"$1\" save3 \"$d/Default.cfg\"; then echo saved; else echo failed; fi; "
            "wc -c <\"$d/Default.cfg\"; ls \"$d\" | wc -l; umount \"$d\"; rmdir \"$d\"");
        QProcess shell;
        // The "sh" after the script becomes $0 and the tool's path $1. The mount lives in the new
        // namespace only, so the rest of the system doesn't see it.
        shell.start("unshare", {"-m", "sh", "-c", script, "sh", Tool()});
        QVERIFY(shell.waitForFinished(20000));
        QCOMPARE(shell.exitCode(), 0);
        // The save fails, the old file keeps its 566 bytes, and the folder holds two entries, that
        // file and the filler: the failed save left nothing beside them.
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"failed", "566", "2"}));
    }

    // What an ended save left beside this clock's file goes; nothing of another
    // clock's, nor anything else that only looks alike.
    void unfinishedSavesRemoved() {
        QDir folder(dir_.path());
        // A leftover is the full file name, a dot and six letters or digits.
        const QStringList leftovers{"Default.cfg.yoVedu", "Default.cfg.A1b2C3"};
        // Each name breaks that rule in one way. "Default.cfg.ab.cfg" comes closest: "ab.cfg" is
        // six characters long, but the dot in it is neither letter nor digit, so another clock's
        // alarms are kept.
        const QStringList kept{"Default.cfg",
                               "Default.cfg.yoVed",          // five
                               "Default.cfg.yoVeduX",        // seven
                               "Default.cfg.ab.cfg",         // the clock "Default.cfg.ab"
                               "Default.cfg.ab.cfg.yoVedu",  // and its leftover
                               "Default.cfgXyoVedu",
                               "XDefault.cfg.yoVedu",
                               "default.cfg.yoVedu",
                               "Beijing.cfg.yoVedu",
                               "alarm.wav.yoVedu"};
        for (const QString& name : leftovers + kept) {
            QVERIFY(WriteFile(folder.filePath(name), "x"));
        }
        // A folder and a link whose names do match: they stay because only regular files are
        // removed, and the link counts as a link although it points to a file.
        QVERIFY(folder.mkdir("Default.cfg.hYVoqn"));
        QVERIFY(QFile::link(folder.filePath("alarm.wav.yoVedu"),
                            folder.filePath("Default.cfg.MikKsG")));
        RemoveUnfinishedSaves(path_);
        QStringList left = kept + QStringList{"Default.cfg.hYVoqn", "Default.cfg.MikKsG"};
        // Sorted by case, as QDir::Name sorts the listing, so the two lists can be compared
        // directly.
        left.sort();
        QCOMPARE(
            folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
            left);
        // The folder serves every test and some compare its whole listing, so these files must go.
        // The link and the subfolder are not in this list and are removed after it.
        for (const QString& name : folder.entryList(QDir::Files | QDir::NoSymLinks)) {
            QFile::remove(folder.filePath(name));
        }
        QFile::remove(folder.filePath("Default.cfg.MikKsG"));
        folder.rmdir("Default.cfg.hYVoqn");
    }

  private:
    // Neither runs the tool nor reads a file: it encodes the table the tool would save. The times,
    // notes and sound must match Alarms() in alarm_file_tool.cpp, or killedDuringSaves fails on
    // intact files.
    QByteArray ReadFileAfterToolSave(int count) {
        AlarmTable table{};
        for (int i = 0; i < count; ++i) {
            table[i].AlarmTime = (7 * 60 + i) / 1440.0;
            table[i].Enabled = 1;
            table[i].Note = QStringLiteral("闹钟 %1").arg(i);
            table[i].Sound = kDefaultAlarmSound;
        }
        return EncodeAlarmFile(table, count);
    }

    // Lives as long as the test object and is deleted with its contents at the end.
    QTemporaryDir dir_;
    QString path_;
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestAlarmFile)
#include "test_alarm_file.moc"
