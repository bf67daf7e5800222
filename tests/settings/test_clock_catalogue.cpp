/*
 * Checks the clock catalogue against a real SQLite store and a real autostart folder, both in a
 * temporary directory. The test data is written mostly as raw bytes straight into the store, below
 * the registry layer, so malformed or oversized text can be tried too. LoadCatalogue, AddClock and
 * RemoveClock then work through the registry object on that same store, and the tests compare the
 * parsed list, the stored text, the clocks' keys and the autostart entries. The data-driven tests
 * pair a _data function, which lists the cases, with a function of the same name that runs once
 * per row.
 */
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/linux/sqlite_store.h"
#include "platform/linux/xdg_autostart.h"
#include "settings/autorun.h"
#include "settings/catalogue_changes.h"
#include "settings/clock_catalogue.h"
#include "settings/clock_names.h"
#include "settings/registry.h"

namespace {

// The same key that StoreCatalogue fills with the Clocks value, written here with its root because
// Registry takes full paths, while calls on store_ leave the root out.
const QString kSystem = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\System";

// Reads only the first CatalogueCount slots, so the result holds the listed clocks in slot order,
// Default included.
QStringList Names(const ClockCatalogue& catalogue) {
    QStringList names;
    for (std::int32_t k = 0; k < catalogue.CatalogueCount; ++k) {
        names << catalogue.Entries[k].Name;
    }
    return names;
}

// "{n0}{n1}..." with names of `width` characters.
QString ManyNames(int count, int width = 3) {
    // Zero padding gives each name a known size as long as the number fits the width: a name takes
    // width + 2 bytes with its braces. So ManyNames(120, 7) is 120 * 9 = 1080 bytes, and
    // ManyNames(127) is 127 * 5 = 635.
    QString text;
    for (int i = 0; i < count; ++i) {
        text += u'{' + QString::number(i).rightJustified(width, u'0') + u'}';
    }
    return text;
}

}  // namespace

// The catalogue of clocks: its stored text, the names it takes, adding and removing.
class TestClockCatalogue : public QObject {
    Q_OBJECT
  private:
    // The order of these members matters: they are destroyed last to first, so the registry goes
    // before the store it was built on, and the directory holding the database and autostart files
    // goes last.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<XdgAutostart> autostart_;

    // Goes past Registry and stores the bytes as given, so a test can plant an embedded NUL,
    // unclosed braces or text longer than AddClock would write.
    void StoreCatalogue(const QByteArray& utf8) {
        QVERIFY(store_->SetValue("Software\\Quorv Clock\\System", "Clocks", {REG_SZ, utf8}));
    }
    // Everything the store holds, to see that nothing changed.
    QString Snapshot() {
        QString all;
        // A breadth-first walk from the root key "": keys are taken from the front and their
        // subkeys queued at the back, until none is left.
        QStringList keys{""};
        while (!keys.isEmpty()) {
            const QString key = keys.takeFirst();
            all += '[' + key + ']';
            // Type and data are both written out, the data as hex, so a changed type, a changed
            // byte or an added value makes two snapshots differ. They are compared as text, so the
            // listing order has to be the same in both walks.
            for (const RawNamedValue& v : store_->Values(key)) {
                all += v.name + '=' + QString::number(v.value.type) + ':' + v.value.data.toHex();
            }
            for (const QString& sub : store_->SubKeys(key)) {
                // The root's name is empty, so its subkeys are queued without a leading backslash;
                // deeper ones get the parent's path in front.
                keys << (key.isEmpty() ? sub : key + '\\' + sub);
            }
        }
        return all;
    }

  private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so each row starts with an
    // empty store and no autostart entries.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        store_ = std::make_unique<SqliteStore>(dir_->filePath("registry.sqlite3"));
        registry_ = std::make_unique<Registry>(*store_);
        autostart_ = std::make_unique<XdgAutostart>(dir_->filePath("autostart"));
    }

    void load_data() {
        // A missing value and an empty one are separate cases, hence the "-" marker; both are
        // expected to give a list of Default alone.
        QTest::addColumn<QByteArray>("stored");  // UTF-8; "-" for no value
        QTest::addColumn<QStringList>("names");
        const QString d = "Default";
        QTest::newRow("no value") << QByteArray("-") << QStringList{d};
        QTest::newRow("empty") << QByteArray("") << QStringList{d};
        QTest::newRow("two") << QByteArray("{Beijing}{London}")
                             << QStringList{d, "Beijing", "London"};
        // Only blanks next to the braces go; the one inside "New York" stays.
        QTest::newRow("blanks trimmed")
            << QByteArray("{  New York }{ Tokyo}") << QStringList{d, "New York", "Tokyo"};
        QTest::newRow("unclosed ends the list")
            << QByteArray("{Beijing}{Lon") << QStringList{d, "Beijing"};
        QTest::newRow("stray }") << QByteArray("}{Beijing}") << QStringList{d, "Beijing"};
        QTest::newRow("text between names") << QByteArray("x{A}y}{B}") << QStringList{d, "A", "B"};
        // Empty braces still take a slot, with an empty name, so the names after them keep their
        // positions.
        QTest::newRow("empty braces") << QByteArray("{}{A}") << QStringList{d, "", "A"};
        QTest::newRow("stored with its NUL")
            << QByteArray("{Beijing}\0{Tokyo}", 17) << QStringList{d, "Beijing"};
        QTest::newRow("non-ASCII")
            << QString("{北京}{Zürich}").toUtf8() << QStringList{d, "北京", "Zürich"};
        // Loading does not drop duplicates: slot 0 is Default in any case, and the stored one
        // follows as a second entry.
        QTest::newRow("Default stored too") << QByteArray("{Default}") << QStringList{d, d};
        // Default takes one of the 128 slots, which leaves 127 for stored names. Of the 130 stored
        // below, 000 to 126 are listed and 127 to 129 are not.
        QStringList first127{d};
        for (int i = 0; i < 127; ++i) {
            first127 << QString::number(i).rightJustified(3, u'0');
        }
        QTest::newRow("past 128 slots ignored") << ManyNames(130).toUtf8() << first127;
        // 1024 bytes is the read buffer: at the limit it loads, past it reads empty.
        const QByteArray atLimit = "{" + QByteArray(1022, 'n') + "}";
        QTest::newRow("1024 bytes") << atLimit << QStringList{d, QString(1022, u'n')};
        // Longer, stored by another tool: read whole all the same.
        QTest::newRow("1025 bytes")
            << "{" + QByteArray(1023, 'n') + "}" << QStringList{d, QString(1023, u'n')};
        const QByteArray wide = "{" + QString(340, u'北').toUtf8() + "}";  // 1022 bytes
        QTest::newRow("multi-byte at the limit") << wide << QStringList{d, QString(340, u'北')};
    }
    void load() {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, names);
        if (stored != "-") {
            StoreCatalogue(stored);
        }
        ClockCatalogue catalogue;
        QStringList captions;
        // The callback stands in for the search for a running clock's window. A nonzero result
        // marks the entry as running, so 77 for one caption must make Beijing, and no other entry,
        // count as running.
        LoadCatalogue(*registry_, catalogue, [&](const QString& caption) {
            captions << caption;
            return caption == "Quorv Clock {Beijing}" ? 77u : 0u;
        });
        QCOMPARE(Names(catalogue), names);
        // The comparison above has already shown the lists to be equal, so names[k] in the loop
        // below stays in range.
        QCOMPARE(catalogue.CatalogueCount, names.size());
        // One lookup per entry, with Default's first; entries with an empty or repeated name are
        // looked up as well.
        QCOMPARE(captions.size(), names.size());
        QCOMPARE(captions.first(), QString("Quorv Clock {Default}"));
        for (std::int32_t k = 0; k < catalogue.CatalogueCount; ++k) {
            QCOMPARE(ClockRuns(catalogue.Entries[k]), names[k] == "Beijing");
        }
    }

    void refusedNames_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: accepted
        const QByteArray two = "{Beijing}{London}";
        QTest::newRow("new") << two << "Tokyo"
                             << "";
        QTest::newRow("empty") << two << "" << QString::fromUtf16(kNoNameMessage);
        // An exact match and a match in all but letter case have different messages, for Default
        // as for stored names: "London" exists already, "LONDON" differs only in case.
        QTest::newRow("Default") << two << "Default" << QString::fromUtf16(kNameExistsMessage);
        QTest::newRow("catalogued") << two << "London" << QString::fromUtf16(kNameExistsMessage);
        QTest::newRow("default, other case")
            << two << "default" << QString::fromUtf16(kNameCaseMessage);
        QTest::newRow("LONDON") << two << "LONDON" << QString::fromUtf16(kNameCaseMessage);
        QTest::newRow("backslash") << two << "a\\b" << QString::fromUtf16(kNameCharactersMessage);
        QTest::newRow("trailing backslash")
            << two << "Tokyo\\" << QString::fromUtf16(kNameCharactersMessage);
        QTest::newRow("brace") << two << "a}b" << QString::fromUtf16(kNameCharactersMessage);
        QTest::newRow("tab") << two << "a\tb" << QString::fromUtf16(kNameCharactersMessage);
        // The reserved name is matched whole and in any letter case: "sYSTEM" is refused,
        // "Systems" is accepted.
        QTest::newRow("System") << two << "System" << QString::fromUtf16(kReservedNameMessage);
        QTest::newRow("sYSTEM") << two << "sYSTEM" << QString::fromUtf16(kReservedNameMessage);
        QTest::newRow("Systems") << two << "Systems"
                                 << "";
        QTest::newRow("non-ASCII") << two << "北京 Zürich"
                                   << "";
        // With Default, 127 stored names fill all 128 slots; 126 leave exactly one free, so the
        // next row is accepted.
        QTest::newRow("127 stored: full")
            << ManyNames(127).toUtf8() << "x" << QString::fromUtf16(kCatalogueFullMessage);
        QTest::newRow("126 stored") << ManyNames(126).toUtf8() << "x"
                                    << "";
        // 1021 stored bytes leave room for "{x}" and nothing more.
        const QByteArray full = "{" + QByteArray(1020, 'n') + "}";
        QTest::newRow("one byte past the buffer")
            << full << "x" << QString::fromUtf16(kCatalogueTooLongMessage);
        // The limit is 1024 bytes, counted in UTF-8 with the braces. Here 1021 + 3 for "{x}" is
        // 1024 and fits; the row above has 1022 + 3 = 1025, and "é" below takes two bytes, so 1021
        // + 4 = 1025 is refused too.
        QTest::newRow("up to the buffer") << "{" + QByteArray(1019, 'n') + "}"
                                          << "x"
                                          << "";
        QTest::newRow("multi-byte past the buffer")
            << "{" + QByteArray(1019, 'n') + "}"
            << "é" << QString::fromUtf16(kCatalogueTooLongMessage);
        // Stored past the buffer by another tool: read whole, so refused, not wiped.
        QTest::newRow("120 names, 1080 bytes") << ManyNames(120, 7).toUtf8() << "Tokyo"
                                               << QString::fromUtf16(kCatalogueTooLongMessage);
        // This text is both too long, at 70000 bytes, and over the slot count; the full message is
        // the one expected, so the count has to be tested before the length.
        QTest::newRow("10000 names")
            << ManyNames(10000, 5).toUtf8() << "Tokyo" << QString::fromUtf16(kCatalogueFullMessage);
    }
    void refusedNames() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, name);
        QFETCH(QString, message);
        StoreCatalogue(stored);
        ClockCatalogue catalogue;
        LoadCatalogue(*registry_, catalogue, [](const QString&) { return 0u; });
        // Taken after the catalogue is stored and before AddClock, so that any write made by a
        // refused call shows up as a difference.
        const QString before = Snapshot();
        QStringList started;
        const AddClockResult result =
            AddClock(*registry_, catalogue, "  " + name + " ", 33, [&](const QString& n) {
                started << n;
                return true;
            });
        // An accepted name has no refusal, which value_or turns into the empty string that marks
        // acceptance in the rows.
        QCOMPARE(result.Refusal.value_or(QString()), message);
        if (!message.isEmpty()) {
            QCOMPARE(Snapshot(), before);
            QCOMPARE(started, QStringList{});
            return;
        }
        // Recorded after the others, the key prepared, started by its trimmed name.
        QCOMPARE(started, QStringList{name});
        QVERIFY(result.Started);
        // The old text must survive unchanged, with the new name appended in its own braces.
        QCOMPARE(ReadStoredCatalogue(*registry_), QString::fromUtf8(stored) + '{' + name + '}');
        const QString key = "HKEY_CURRENT_USER\\Software\\Quorv Clock\\" + name;
        // The 33 handed to AddClock must come back as the time zone index; the count of 3 below
        // makes sure that nothing else was written to the new key.
        QCOMPARE(registry_->ReadRegValue(key, "Enable"), RegValue(std::int32_t(1)));
        QCOMPARE(registry_->ReadRegValue(key, "TimeZoneIndex"), RegValue(std::int32_t(33)));
        QCOMPARE(registry_->ReadRegValue(key, "ClockTheme"), RegValue(std::int32_t(1)));
        QCOMPARE(store_->Values(ParseRegistryPath(key).keyPath).size(), 3);
        // Loading afresh from the store shows that the appended name can be read back, and that it
        // lands in the last used slot.
        ClockCatalogue after;
        LoadCatalogue(*registry_, after, [](const QString&) { return 0u; });
        QCOMPARE(after.Entries[after.CatalogueCount - 1].Name, name);
    }

    // The command line may name any clock but those that break other clocks.
    void commandLineNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Beijing") << "Beijing" << true << false;
        // Braces pass here although AddClock refuses them: a name from the command line is not
        // being written into the brace-delimited list. Backslashes, control characters such as a
        // newline, and the reserved name are refused all the same.
        QTest::newRow("quotes and braces") << "\"{a}\"" << true << false;
        QTest::newRow("Default\\") << "Default\\" << true << true;
        QTest::newRow("a\\b") << "a\\b" << true << true;
        QTest::newRow("\\\\server") << "\\\\server" << true << true;
        QTest::newRow("newline") << "a\nb" << true << true;
        QTest::newRow("SYSTEM") << "SYSTEM" << true << true;
        // The replacement character comes with decoded set to false, the case of an argument that
        // could not be turned into text.
        QTest::newRow("undecodable") << QString(QChar::ReplacementCharacter) << false << true;
    }
    void commandLineNames() {
        QFETCH(QString, name);
        QFETCH(bool, decoded);
        QFETCH(bool, refused);
        QCOMPARE(CommandLineNameRefusal(name, decoded).has_value(), refused);
    }

    // Entries are removed as they are listed, whatever stands around them in the
    // stored text, and however long another tool stored it. An entry no clock can
    // run under takes nothing but itself: no key path is built from it.
    void removeClock_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("keys");  // clocks whose keys and autorun entries stay
        const QStringList both{"Beijing", "London"};
        // Stored names are compared after trimming, so both "{ Spaced }" and "{Spaced}" go.
        QTest::newRow("blanks inside the braces") << "{Beijing}{ Spaced }{London}{Spaced}"
                                                  << "Spaced"
                                                  << "{Beijing}{London}" << both;
        QTest::newRow("stray text kept") << "x{Beijing}}y{ London}"
                                         << "London"
                                         << "x{Beijing}}y" << QStringList{"Beijing"};
        QTest::newRow("unclosed tail kept") << "{London}{Lon"
                                            << "London"
                                            << "{Lon" << both.mid(0, 1);
        // The match is exact in letter case: "{london}" stays in the list while London's key and
        // autostart entry are removed.
        QTest::newRow("other letter case stays") << "{london}{London}"
                                                 << "London"
                                                 << "{london}" << both.mid(0, 1);
        const QString many = ManyNames(10000, 5);
        QTest::newRow("10000 names") << many + "{London}"
                                     << "London" << many << both.mid(0, 1);
        QTest::newRow("1080 bytes") << ManyNames(119, 7) + "{London}"
                                    << "London" << ManyNames(119, 7) << both.mid(0, 1);
        QTest::newRow("System\\") << "{Beijing}{System\\}{a/b}"
                                  << "System\\"
                                  << "{Beijing}{a/b}" << both;
        QTest::newRow("Beijing\\") << "{Beijing}{Beijing\\}"
                                   << "Beijing\\"
                                   << "{Beijing}" << both;
        // Removing "London\" must not touch the clock London: its entry, key and autostart file
        // all stay.
        QTest::newRow("London\\ and London") << "{London\\}{London}"
                                             << "London\\"
                                             << "{London}" << both;
    }
    void removeClock() {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QFETCH(QString, after);
        QFETCH(QStringList, keys);
        StoreCatalogue(stored.toUtf8());
        QCOMPARE(registry_->WriteRegValue(kSystem, "APP_VER", "1.3.68", REG_SZ), 0);
        // The loop variable is a QString because the list holds plain C strings, which could not
        // be joined to the literal paths with +. Both clocks get a key and an autostart entry
        // whether or not the row's text lists them, so damage to the other clock would show.
        for (const QString clock : {"Beijing", "London"}) {
            QCOMPARE(registry_->WriteRegValue("HKEY_CURRENT_USER\\Software\\Quorv Clock\\" + clock,
                                              "Enable", "1", REG_DWORD),
                     0);
            UpdateAutorun(*autostart_, "/usr/bin/quorv-clock", clock, 0);
        }
        RemoveClock(*registry_, *autostart_, name);
        QCOMPARE(ReadStoredCatalogue(*registry_), after);
        // The version value shares its key with the list, so it shows that rewriting or shortening
        // the list left the rest of that key alone.
        QCOMPARE(registry_->ReadRegValue(kSystem, "APP_VER").AsText(), QString("1.3.68"));
        for (const QString clock : {"Beijing", "London"}) {
            QCOMPARE(store_->KeyExists("Software\\Quorv Clock\\" + clock), keys.contains(clock));
            // No entry left reads as the stored choice, here "否".
            QCOMPARE(AutorunState(*autostart_, "/usr/bin/quorv-clock", clock, 1),
                     keys.contains(clock) ? 0 : 1);
        }
    }

    void removesEveryOccurrenceWithKeyAndAutorun() {
        StoreCatalogue("{Beijing}{London}{Beijing}{beijing}");
        for (const QString clock : {"Beijing", "London"}) {
            QCOMPARE(registry_->WriteRegValue("HKEY_CURRENT_USER\\Software\\Quorv Clock\\" + clock,
                                              "Enable", "1", REG_DWORD),
                     0);
            UpdateAutorun(*autostart_, "/usr/bin/quorv-clock", clock, 0);
        }
        // The name is passed with blanks around it, and must still match both "{Beijing}" entries,
        // the first and the third.
        RemoveClock(*registry_, *autostart_, " Beijing ");
        QCOMPARE(ReadStoredCatalogue(*registry_), QString("{London}{beijing}"));
        QVERIFY(!store_->KeyExists("Software\\Quorv Clock\\Beijing"));
        QVERIFY(store_->KeyExists("Software\\Quorv Clock\\London"));
        QCOMPARE(AutorunState(*autostart_, "/usr/bin/quorv-clock", "Beijing", 1), 1);
        QCOMPARE(AutorunState(*autostart_, "/usr/bin/quorv-clock", "London", 1), 0);
    }

    void removingDefaultKeepsItListed() {
        QCOMPARE(registry_->WriteRegValue("HKEY_CURRENT_USER\\Software\\Quorv Clock\\Default",
                                          "Enable", "1", REG_DWORD),
                 0);
        // Default is never stored in this test, so there is no list entry to take out; only its
        // key goes, and loading puts Default in the first slot again.
        RemoveClock(*registry_, *autostart_, "Default");
        QVERIFY(!store_->KeyExists("Software\\Quorv Clock\\Default"));
        ClockCatalogue catalogue;
        LoadCatalogue(*registry_, catalogue, [](const QString&) { return 0u; });
        QCOMPARE(Names(catalogue), QStringList{"Default"});
    }

    // A "System" stored by an older version is taken out of the list, but its
    // key is the catalogue's own and stays, with the install record.
    void removingSystemKeepsTheCatalogueKey() {
        StoreCatalogue("{System}{London}");
        QCOMPARE(registry_->WriteRegValue(kSystem, "APP_VER", "1.3.68", REG_SZ), 0);
        RemoveClock(*registry_, *autostart_, "System");
        QCOMPARE(ReadStoredCatalogue(*registry_), QString("{London}"));
        QCOMPARE(registry_->ReadRegValue(kSystem, "APP_VER").AsText(), QString("1.3.68"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include must follow
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestClockCatalogue)
#include "test_clock_catalogue.moc"
