/*
 * Checks that alarm tables survive the trip to and from their 566-byte records on disk. Fixture
 * bytes go through LoadAlarms or DecodeAlarmFile and come out as a table; tables go through
 * SaveAlarms or the encoders and are compared with the bytes expected. Two tests hand the saving
 * to a separate tool, so that it can be killed part way or run out of disk space. The path the
 * tests share is cleared after each test or data row, so a test does not depend on what ran before
 * it.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "alarms/alarm_file.h"
#include "alarms/alarm_fixture.h"

namespace {

// Record i is set for 06:00 plus i minutes and otherwise keeps the fixture's defaults, so the
// records can be told apart: Records(2) holds 360 / 1440 = 0.25 and then 361 / 1440.
QByteArray Records(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        RecordFixture r;
        r.Time = (6 * 60 + i) / 1440.0;
        bytes += r.Bytes();
    }
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The helper is a program of its own so that a save can be killed, or run in another mount
// namespace, without taking the test with it.
QString Tool() {
    return qEnvironmentVariable("QUORV_BUILD_DIR") + QStringLiteral("/alarm_file_tool");
}

}  // namespace

class TestAlarmFile : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath("Default.cfg");
    }
    // Removes a file but not a folder, which is why unreadableFile takes its folder away itself.
    void cleanup() { QFile::remove(path_); }

    // The count is size / 566 rounded to the nearest whole number, a half going to the even side:
    // 849 / 566 = 1.5 gives 2, 848 / 566 is just under 1.5 and gives 1, 283 / 566 = 0.5 gives 0.
    // Above 128 records the load reports failure yet still delivers 128.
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
        // Starts at a value that no row expects, so a load that leaves the count alone fails the
        // test.
        std::int32_t n = -1;
        QCOMPARE(LoadAlarms(path_, table, n), ok);
        QCOMPARE(n, count);
        for (int i = 0; i < std::min(count, 2); ++i) {
            QCOMPARE(table[i].Enabled, 1);
            QCOMPARE(qRound(table[i].AlarmTime * 1440), 6 * 60 + i);
        }
    }

    // The second of 849 bytes has its numbers and 27 bytes of its note; the rest
    // reads as an empty record would.
    void shortLastRecord() {
        RecordFixture second;
        second.Enabled = 1;
        second.Action = 3;
        // The cut at byte 283 falls inside the note, which starts at byte 56 and ends before byte
        // 311, so the short text survives and the sound gets no bytes at all. 566 + 283 = 849
        // bytes still count as two records.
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
        std::int32_t n = 5;
        QVERIFY(LoadAlarms(path_, table, n));
        QCOMPARE(n, 0);
    }

    void unreadableFile() {
        QVERIFY(QDir().mkpath(path_));  // a folder where the file should be
        AlarmTable table{};
        std::int32_t n = 5;
        QVERIFY(!LoadAlarms(path_, table, n));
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
        QCOMPARE(table[0].TipShown, 0);  // no notice open at start-up
        QCOMPARE(table[0].Action, 4);
        QCOMPARE(table[0].Playtime, 2);
        QVERIFY(table[0].Note.startsWith(QStringLiteral("   three trailing spaces   ")));
        QCOMPARE(table[0].Note.size(), 255);
        // Written back as it was read, TipShown aside.
        table[0].TipShown = 1;
        // Covers the reserved bytes too: a load that dropped them would lose them from the file at
        // the next save.
        QCOMPARE(EncodeAlarmRecord(table[0]), r.Bytes());
    }

    // In the GBK rows the notes cannot be UTF-8: C6 and C4 each open a two-byte character there
    // and need a byte from 80 to BF next, but F0 and E3 follow.
    void texts_data() {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QByteArray>("sound");
        QTest::addColumn<QString>("noteText");
        QTest::addColumn<QString>("soundText");
        QTest::newRow("UTF-8") << QByteArray("\xe8\xb5\xb7\xe5\xba\x8a") << QByteArray("/a.wav")
                               << QStringLiteral("起床") << QStringLiteral("/a.wav");
        // 起床 and a path under 音乐 in GBK, from a Chinese system.
        QTest::newRow("GBK") << QByteArray("\xc6\xf0\xb4\xb2")
                             << QByteArray("C:\\\xd2\xf4\xc0\xd6\\a.wav") << QStringLiteral("起床")
                             << QStringLiteral("C:\\音乐\\a.wav");
        // 你好 in GBK is not valid UTF-8; 好 reads as GBK as the rest of the file.
        QTest::newRow("GBK sound decides the note")
            << QByteArray("\xc4\xe3") << QByteArray("\xba\xc3") << QStringLiteral("你")
            << QStringLiteral("好");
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
        QVERIFY(DecodeAlarmFile(r.Bytes(), table, n));
        QCOMPARE(n, 1);
        QCOMPARE(table[0].Note.trimmed(), noteText);
        QCOMPARE(table[0].Sound.trimmed(), soundText);
    }

    // A character whose bytes begin at the end of one text field and go on in the
    // next (a damaged or foreign file) is read in neither: each field on its own.
    void characterNeverCrossesAField_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("split");
        RecordFixture r;
        // 253 + 2 bytes fill the note's 255 exactly, so the missing third byte, AD, is the very
        // next byte in the file.
        r.Note = QByteArray(253, 'a') + "\xe4\xb8";  // 中 is E4 B8 AD in UTF-8
        r.Sound = "\xad";
        QTest::newRow("UTF-8, note into sound") << r.Bytes() << QStringLiteral("中");
        RecordFixture first;
        // C4 is the last byte of the first record. The second has 56 bytes ahead of its note, so
        // C4 and E3 would meet only if the text fields were joined before decoding.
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
            QVERIFY2(!table[i].Note.contains(split) && !table[i].Sound.contains(split),
                     qPrintable(QString::number(i)));
        }
    }

    // 255 bytes of UTF-8 hold 85 Chinese characters; the 86th is left out whole.
    void longTextCutOnACharacter() {
        AlarmRecord alarm;
        // 84 x 3 + 1 = 253 bytes fit. The next character would need bytes 254 to 256, so it is
        // dropped whole and two blanks pad the field. Without the letter in between, 85 x 3 = 255
        // would fit exactly and no padding would be tested.
        alarm.Note = QString(84, QChar(0x95f9)) + QStringLiteral("a") + QString(2, QChar(0x95f9));
        alarm.Sound = QString(300, QLatin1Char('x'));
        const QByteArray bytes = EncodeAlarmRecord(alarm);
        QCOMPARE(bytes.size(), 566);
        QCOMPARE(bytes.mid(56, 255),
                 (QString(84, QChar(0x95f9)) + "a").toUtf8() + QByteArray(2, ' '));
        QCOMPARE(bytes.mid(311, 255), QByteArray(255, 'x'));
        AlarmTable table{};
        std::int32_t n = 0;
        QVERIFY(DecodeAlarmFile(bytes, table, n));
        QCOMPARE(table[0].Note.trimmed(), QString(84, QChar(0x95f9)) + "a");
    }

    void saveWritesRecordsInOrder() {
        AlarmTable table{};
        for (int i = 0; i < 3; ++i) {
            table[i].AlarmTime = (6 * 60 + i) / 1440.0;
            table[i].Enabled = 1;
            table[i].Note = QStringLiteral("Wake up");
            table[i].Sound = kDefaultAlarmSound;
            for (int k = 0; k < 32; ++k) {
                // Gives 24 to 55, the values the fixture's reserved bytes must hold as well for
                // the comparison with Records(3) to succeed.
                table[i].Reserved[k] = static_cast<std::uint8_t>(24 + k);
            }
        }
        QVERIFY(SaveAlarms(path_, table, 3));
        QCOMPARE(ReadFile(path_), Records(3));
        QCOMPARE(QFile(path_).size(), 1698);
        // The mask drops Qt's separate owner bits (0x7000) and keeps those of user, group and
        // others, so the check shows that group and others get no access.
        QCOMPARE(QFile::permissions(path_) & 0x0777,
                 QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{"Default.cfg"});
    }

    void lastAlarmDeletedLeavesNoFile() {
        QVERIFY(WriteFile(path_, Records(1)));
        AlarmTable table{};
        // A count of 0 removes the file rather than writing an empty one.
        QVERIFY(SaveAlarms(path_, table, 0));
        QVERIFY(!QFile::exists(path_));
        std::int32_t n = 7;
        QVERIFY(LoadAlarms(path_, table, n));
        QCOMPARE(n, 0);
    }

    void saveIntoMissingFolderFails() {
        AlarmTable table{};
        table[0].Enabled = 1;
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
            // Waits for 1 to 39 lines of the tool's output, so the kill falls at varying points of
            // its loop.
            const int saves = QRandomGenerator::global()->bounded(1, 40);
            int seen = 0;
            while (seen < saves) {
                QVERIFY(tool.waitForReadyRead(10000));
                while (tool.canReadLine()) {
                    tool.readLine();
                    ++seen;
                }
            }
            // SIGKILL gives the tool no chance to tidy up, and the wait makes sure it has stopped
            // writing before the file is read. A torn, empty or missing file matches neither
            // content.
            tool.kill();
            tool.waitForFinished();
            const QByteArray now = ReadFile(path_);
            QVERIFY2(now == two || now == three, qPrintable(QString::number(now.size())));
        }
    }

    // A file system with room for the old file only.
    void fullFileSystemKeepsOldFile() {
        if (QStandardPaths::findExecutable("unshare").isEmpty() ||
            QProcess::execute("unshare", {"-m", "true"}) != 0) {
            QSKIP("no mount namespace for a small file system here");
        }
        // The old 566-byte file goes in first and the filler takes whatever room is left; its cat
        // is expected to fail, hence the "|| true" under "set -e". The tool is $1, since the
        // argument before it becomes $0. The mount belongs to the namespace made by unshare, so it
        // goes away with the shell even if the script stops early.
        const QString script = QStringLiteral(
            "set -e; d=$(mktemp -d); mount -t tmpfs -o size=4k tmpfs \"$d\"; "
            "head -c 566 /dev/zero | tr '\\0' 'a' >\"$d/Default.cfg\"; "
            "cat /dev/zero >\"$d/filler\" 2>/dev/null || true; "
            "if \"$1\" save3 \"$d/Default.cfg\"; then echo saved; else echo failed; fi; "
            "wc -c <\"$d/Default.cfg\"; ls \"$d\" | wc -l; umount \"$d\"; rmdir \"$d\"");
        QProcess shell;
        shell.start("unshare", {"-m", "sh", "-c", script, "sh", Tool()});
        QVERIFY(shell.waitForFinished(20000));
        QCOMPARE(shell.exitCode(), 0);
        // The save failed, the old file kept its 566 bytes, and the folder lists two names,
        // Default.cfg and filler; a temporary file left behind would make it three.
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"failed", "566", "2"}));
    }

  private:
    // Computes the bytes that the tool's save of this many alarms should leave; no file is read.
    // The table must match the tool's own, times and note texts included, or killedDuringSaves
    // fails.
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

    QTemporaryDir dir_;
    QString path_;
};

QTEST_GUILESS_MAIN(TestAlarmFile)
#include "test_alarm_file.moc"
