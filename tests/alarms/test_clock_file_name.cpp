/*
 * Checks two string functions that work together on a clock's file: ClockFileName turns a clock
 * name into a file name, and MatchFileNameIgnoringCase picks the entry of a folder listing that
 * stands for such a name. Both get their input as plain values, so no folder is read. The data
 * rows fix exact spellings, and changing one means that files saved under the old spelling are no
 * longer found.
 */
#include <QTest>

#include "alarms/clock_file_name.h"

// File names made from clock names stay in their folder, keep ordinary names as
// they are, and are found whatever their letter case.
class TestClockFileName : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // An escape is a percent sign and two upper-case hex digits of the character's code. Other
    // characters, blanks and backslashes included, pass unchanged.
    void mapping_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("ordinary") << "Beijing"
                                  << "Beijing.cfg";
        QTest::newRow("blanks, quotes, braces, backslash") << "New \"York\" {1}\\"
                                                           << "New \"York\" {1}\\.cfg";
        QTest::newRow("Chinese") << "北京时间"
                                 << "北京时间.cfg";
        QTest::newRow("slash") << "a/b"
                               << "a%2Fb.cfg";
        // Only a dot at the very start is escaped: the first becomes %2E, the second stays, each
        // slash becomes %2F and the later dots stay. Without slashes the name cannot leave its
        // folder.
        QTest::newRow("parent folder") << "../../x"
                                       << "%2E.%2F..%2Fx.cfg";
        QTest::newRow("dot alone") << "."
                                   << "%2E.cfg";
        QTest::newRow("inner dot stays") << "a.b"
                                         << "a.b.cfg";
        QTest::newRow("percent") << "100%"
                                 << "100%25.cfg";
        // The percent sign itself becomes %25, giving a%252Fb. Left alone, this name would share
        // a%2Fb.cfg with the clock a/b.
        QTest::newRow("escape-like name stays apart") << "a%2Fb"
                                                      << "a%252Fb.cfg";
        // The length 3 is given because the NUL would otherwise end the string after the a.
        QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3) << "a%00b.cfg";
        QTest::newRow("control characters") << "a\tb\nc\x7f"
                                            << "a%09b%0Ac%7F.cfg";
    }
    void mapping() {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QCOMPARE(ClockFileName(name, ".cfg"), fileName);
    }

    // Names too long for a file name are cut on a character boundary and told
    // apart by a hash of the whole name.
    void longNames_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("ASCII") << "x";
        QTest::newRow("three-byte characters") << "北";
        QTest::newRow("four-byte characters") << "😀";
        QTest::newRow("escaped characters") << "/";
    }
    void longNames() {
        QFETCH(QString, unit);
        // Even the shortest unit gives 300 bytes, over the limit. The two names differ only in
        // length, so their cut beginnings can be the same and the hash has to separate them.
        const QString a = unit.repeated(300);
        const QString b = unit.repeated(301);
        const QString fileA = ClockFileName(a, ".cfg");
        const QString fileB = ClockFileName(b, ".cfg");
        for (const QString& file : {fileA, fileB}) {
            // Linux file systems commonly limit a name to 255 bytes, not characters, so the UTF-8
            // size counts: one 北 takes three bytes and one 😀 four.
            QVERIFY2(file.toUtf8().size() <= 255, qPrintable(file));
            QVERIFY(file.endsWith(".cfg"));
            QVERIFY(!file.contains(u'/'));
            QVERIFY(!file.contains(QChar::ReplacementCharacter));
            // Half of a surrogate pair, left by a cut inside 😀, would not survive the way to UTF-8
            // and back.
            QVERIFY(QString::fromUtf8(file.toUtf8()) == file);  // no broken character
        }
        QVERIFY(fileA != fileB);
        QCOMPARE(ClockFileName(a, ".cfg"), fileA);  // stable
        // The longest name that fits is kept whole.
        const QString fits = QString(251, u'y');
        // 251 + 4 for the extension is exactly 255; one more y makes 256 and forces the shortened
        // form.
        QCOMPARE(ClockFileName(fits, ".cfg"), fits + ".cfg");
        QVERIFY(ClockFileName(fits + u'y', ".cfg") != fits + "y.cfg");
    }

    void lookupIgnoresCase_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("found");
        // Paris.cfg and paris.cfg are both present, as a case-sensitive file system allows, so the
        // rows can tell an exact match from a choice among several.
        const QStringList folder{"alarm.wav", "beijing.cfg", "TOKYO.CFG", "Paris.cfg", "paris.cfg"};
        QTest::newRow("other case") << folder << "Beijing.cfg"
                                    << "beijing.cfg";
        QTest::newRow("extension case too") << folder << "Tokyo.cfg"
                                            << "TOKYO.CFG";
        QTest::newRow("exact spelling wins") << folder << "paris.cfg"
                                             << "paris.cfg";
        QTest::newRow("several others: the first sorted") << folder << "PARIS.cfg"
                                                          << "Paris.cfg";
        // With no match the wanted name comes back unchanged, not an empty string.
        QTest::newRow("missing: its own name") << folder << "Oslo.cfg"
                                               << "Oslo.cfg";
        QTest::newRow("empty folder") << QStringList{} << "Oslo.cfg"
                                      << "Oslo.cfg";
        // Å and å match only under Unicode case rules; folding ASCII letters alone would miss this
        // entry.
        QTest::newRow("non-ASCII case") << QStringList{"ÅRHUS.cfg"} << "århus.cfg"
                                        << "ÅRHUS.cfg";
    }
    void lookupIgnoresCase() {
        QFETCH(QStringList, entries);
        QFETCH(QString, wanted);
        QFETCH(QString, found);
        QCOMPARE(MatchFileNameIgnoringCase(entries, wanted), found);
    }
};

QTEST_APPLESS_MAIN(TestClockFileName)
#include "test_clock_file_name.moc"
