/*
 * Checks how registry paths, numbers and texts are turned into stored values and back, over a
 * SQLite database made anew for every data row. Most tests act through the registry on one side
 * and look at the store on the other, so that a mistake made alike in writing and reading cannot
 * hide. Paths given to the registry begin with a root name, while the store's paths leave it out.
 * Failed writes are told by a status other than 0; deletes are judged by what is left afterwards.
 */
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/linux/sqlite_store.h"
#include "settings/registry.h"

// QVariant, which carries the data columns, needs these declarations. They have to stand at global
// scope and ahead of the first use of the types in addColumn or QFETCH.
Q_DECLARE_METATYPE(RegRoot)
Q_DECLARE_METATYPE(RegValue)

namespace {

const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorv Clock\\Default");
// The same key as kKey without its root. The two must change together, since many tests write by
// one and check by the other.
const QString kStoreKey = QStringLiteral("Software\\Quorv Clock\\Default");

// Builds the expected bytes by hand rather than through the registry, so the stored layout is
// checked independently.
RawValue Dword(std::uint32_t bits) {
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Shifting puts the low byte first whatever the machine's own byte order: 0xFFFFC90E
        // becomes 0e c9 ff ff.
        data[i] = char((bits >> (8 * i)) & 0xFF);
    }
    return {REG_DWORD, data};
}

}  // namespace

// The registry rules, over the real store in a fresh database for every test.
class TestRegistry : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<Registry> registry_;

  private Q_SLOTS:
    // Called before every data row too, so a value left by one row cannot satisfy the next.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        store_ = std::make_unique<SqliteStore>(dir_->filePath(QStringLiteral("registry.sqlite3")));
        registry_ = std::make_unique<Registry>(*store_);
    }
    // The registry is built on the store and the store's file lies in the directory, so they are
    // let go in that order.
    void cleanup() {
        registry_.reset();
        store_.reset();
        dir_.reset();
    }

    void parsesRootNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<RegRoot>("root");
        QTest::addColumn<QString>("keyPath");
        QTest::newRow("current user") << kKey << RegRoot::CurrentUser << kStoreKey;
        // The root is matched without regard to case, while the rest of the path comes back
        // spelled as given.
        QTest::newRow("lower case root")
            << "hkey_current_user\\Software\\X" << RegRoot::CurrentUser << "Software\\X";
        QTest::newRow("mixed case root") << "Hkey_Dyn_Data\\A" << RegRoot::DynData << "A";
        QTest::newRow("root only") << "HKEY_CURRENT_USER" << RegRoot::CurrentUser << "";
        // A trailing backslash adds nothing: the key path is empty, as for the root name alone.
        QTest::newRow("root and backslash") << "HKEY_USERS\\" << RegRoot::Users << "";
        QTest::newRow("key path kept as given")
            << "HKEY_LOCAL_MACHINE\\a\\B\\c" << RegRoot::LocalMachine << "a\\B\\c";
        QTest::newRow("classes root") << "HKEY_CLASSES_ROOT\\x" << RegRoot::ClassesRoot << "x";
        QTest::newRow("performance data")
            << "HKEY_PERFORMANCE_DATA" << RegRoot::PerformanceData << "";
        QTest::newRow("current config") << "HKEY_CURRENT_CONFIG" << RegRoot::CurrentConfig << "";
        // An unknown root still yields the part after the first backslash, so callers have to look
        // at root and not take a filled keyPath as a sign of success.
        QTest::newRow("short form") << "HKCU\\Software" << RegRoot::None << "Software";
        // The name is not trimmed before it is compared; one blank makes it unknown.
        QTest::newRow("blank after root")
            << "HKEY_CURRENT_USER \\Software" << RegRoot::None << "Software";
        QTest::newRow("no root") << "\\Software" << RegRoot::None << "Software";
        QTest::newRow("empty") << "" << RegRoot::None << "";
    }
    void parsesRootNames() {
        QFETCH(QString, path);
        QFETCH(RegRoot, root);
        QFETCH(QString, keyPath);
        const ParsedRegistryPath parsed = ParseRegistryPath(path);
        QCOMPARE(parsed.root, root);
        QCOMPARE(parsed.keyPath, keyPath);
    }

    // Only HKEY_CURRENT_USER holds data: a write elsewhere is refused and stores
    // nothing, a read elsewhere is empty even when the current user has that value.
    void onlyTheCurrentUserHoldsData_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("written");
        // Where the value would land if the root were ignored. Looking there shows that a refused
        // write did not slip into the current user's data.
        QTest::addColumn<QString>("storeKey");
        QTest::newRow("upper case") << kKey << true << kStoreKey;
        QTest::newRow("lower case")
            << "hkey_current_user\\Software\\Quorv Clock\\Default" << true << kStoreKey;
        // The root can hold values of its own, under the empty key path.
        QTest::newRow("root itself") << "HKEY_CURRENT_USER" << true << "";
        QTest::newRow("local machine")
            << "HKEY_LOCAL_MACHINE\\Software\\Quorv Clock\\Default" << false << kStoreKey;
        QTest::newRow("users root") << "HKEY_USERS" << false << "";
        QTest::newRow("short form") << "HKCU\\Software\\Quorv Clock\\Default" << false << kStoreKey;
        QTest::newRow("unknown root") << "Software\\Quorv Clock\\Default" << false << "";
    }
    void onlyTheCurrentUserHoldsData() {
        QFETCH(QString, path);
        QFETCH(bool, written);
        QFETCH(QString, storeKey);
        // The leading blank is allowed in a number, so a refusal here comes from the root and not
        // from the text.
        const int status = registry_->WriteRegValue(path, QStringLiteral("Left"), " 18", REG_DWORD);
        QCOMPARE(status == 0, written);
        const std::optional<RawValue> stored = store_->GetValue(storeKey, QStringLiteral("Left"));
        QCOMPARE(stored.has_value(), written);

        // Put in directly, past the registry, so the value exists even in the rows whose root is
        // refused.
        QVERIFY(store_->SetValue(storeKey, QStringLiteral("Top"), Dword(7)));
        const RegValue read = registry_->ReadRegValue(path, QStringLiteral("Top"));
        // For a refused root the read must be empty although the store has a 7 at that place.
        QCOMPARE(read, written ? RegValue(7) : RegValue());

        // Deletes elsewhere must not reach the current user's data.
        registry_->DeleteRegValue(path, QStringLiteral("Top"));
        // Gone when the root is the current user's, still there otherwise.
        QCOMPARE(store_->GetValue(storeKey, QStringLiteral("Top")).has_value(), !written);
    }

    // A type-4 write and RegValue::AsNumber read a text by the same rule; numbers
    // that do not fit in 32 bits are refused rather than stored cut.
    void readsNumbersFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // The 32 bits to be stored. In the rows that do not fit it is 0, which is what AsNumber
        // gives for such a text.
        QTest::addColumn<quint32>("bits");
        QTest::newRow("leading blank") << " 18" << true << 18u;
        // Negative numbers are stored in two's complement: 4294967296 - 14066 = 4294953230, which
        // is 0xFFFFC90E.
        QTest::newRow("negative") << "-14066" << true << 0xFFFFC90Eu;
        QTest::newRow("empty") << "" << true << 0u;
        // Blanks, tabs and newlines are skipped wherever they stand, even between digits and after
        // the sign, so this is 123 and not 1.
        QTest::newRow("blanks inside") << "1 2 3" << true << 123u;
        QTest::newRow("blank after sign") << "- 5" << true << 0xFFFFFFFBu;
        QTest::newRow("tab and newline") << "\t4\n2" << true << 42u;
        QTest::newRow("stops at a letter") << "12abc" << true << 12u;
        // The length is passed so that the NUL becomes part of the string; without it the text
        // would end before the NUL and the row would test nothing.
        QTest::newRow("stops at a NUL") << QString::fromUtf8("18\0", 3) << true << 18u;
        QTest::newRow("no digits") << "abc" << true << 0u;
        QTest::newRow("plus sign is no digit") << "+5" << true << 0u;
        QTest::newRow("second minus stops") << "--5" << true << 0u;
        QTest::newRow("decimal point stops") << "3.9" << true << 3u;
        // The value decides, not the number of digits: 21 digits are fine when they amount to 42.
        QTest::newRow("leading zeros") << "000000000000000000042" << true << 42u;
        // The accepted range joins the signed and the unsigned one, from -2147483648 to
        // 4294967295. The four rows from here on sit at both ends and one step beyond each.
        QTest::newRow("smallest") << "-2147483648" << true << 0x80000000u;
        QTest::newRow("largest unsigned") << "4294967295" << true << 0xFFFFFFFFu;
        QTest::newRow("one above 32 bits") << "4294967296" << false << 0u;
        QTest::newRow("one below 32 bits") << "-2147483649" << false << 0u;
        QTest::newRow("far too long") << "123456789012345678901234567890" << false << 0u;
    }
    void readsNumbersFromText() {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QFETCH(quint32, bits);
        const QString name = QStringLiteral("Number");
        // An old value that no row produces. After a refused write it must still be there, neither
        // replaced nor cleared.
        QVERIFY(store_->SetValue(kStoreKey, name, Dword(0xA5A5A5A5u)));

        const int status = registry_->WriteRegValue(kKey, name, text, REG_DWORD);
        QCOMPARE(status == 0, fits);
        // Compares the optional with a value, so a missing entry fails as well as wrong bytes.
        QCOMPARE(store_->GetValue(kStoreKey, name), Dword(fits ? bits : 0xA5A5A5A5u));
        // The upper half of the unsigned range comes back negative: "4294967295" reads as -1.
        QCOMPARE(RegValue(text).AsNumber(), std::int32_t(bits));
    }

    // What a read gives for what another tool may have stored.
    void readsStoredValues_data() {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<RegValue>("expected");
        // With a length of -1 the text ends at its first NUL, so rows that expect a NUL in the
        // result pass their length.
        const auto text = [](const char* s, qsizetype n = -1) {
            return RegValue(QString::fromUtf8(s, n));
        };
        QTest::newRow("text as written")
            << quint32(REG_SZ) << QByteArray("Default") << text("Default");
        // The 8 takes in the literal's closing NUL: seven letters and one NUL are stored, and
        // eight characters are read.
        QTest::newRow("text with its NUL keeps one NUL")
            << quint32(REG_SZ) << QByteArray("Default", 8) << text("Default", 8);
        // Two characters of three bytes each and the NUL make 7 bytes, but just 3 characters in
        // the result.
        QTest::newRow("multi-byte text with its NUL")
            << quint32(REG_SZ) << QByteArray("\xe6\x97\xb6\xe9\x92\x9f", 7)
            << text("\xe6\x97\xb6\xe9\x92\x9f", 7);
        // No bytes at all read as an empty value.
        QTest::newRow("empty text") << quint32(REG_SZ) << QByteArray() << RegValue();
        QTest::newRow("expand text not expanded")
            << quint32(REG_EXPAND_SZ) << QByteArray("%HOME%\\x") << text("%HOME%\\x");
        QTest::newRow("multi text as it stands")
            << quint32(REG_MULTI_SZ) << QByteArray("a\0b\0\0", 5) << text("a\0b\0\0", 5);
        QTest::newRow("binary as text") << quint32(REG_BINARY) << QByteArray("ok") << text("ok");
        // The limit counts bytes and includes 1024. One byte more gives an empty value, not a text
        // cut to fit.
        QTest::newRow("exactly 1024 bytes")
            << quint32(REG_SZ) << QByteArray(1024, 'x') << RegValue(QString(1024, u'x'));
        QTest::newRow("1025 bytes") << quint32(REG_SZ) << QByteArray(1025, 'x') << RegValue();
        QTest::newRow("2000 bytes") << quint32(REG_SZ) << QByteArray(2000, 'x') << RegValue();
        QTest::newRow("dword") << quint32(REG_DWORD) << QByteArray::fromHex("0ec9ffff")
                               << RegValue(std::int32_t(-14066));
        // Fewer than 4 bytes are the number they hold, the missing top bytes 0.
        QTest::newRow("dword of 1 byte")
            << quint32(REG_DWORD) << QByteArray::fromHex("12") << RegValue(std::int32_t(18));
        QTest::newRow("dword of 2 bytes")
            << quint32(REG_DWORD) << QByteArray::fromHex("1200") << RegValue(std::int32_t(18));
        // The missing top byte is filled with 0 and not with the sign: ff ff ff is 16777215, not
        // -1.
        QTest::newRow("dword of 3 bytes, top bit set")
            << quint32(REG_DWORD) << QByteArray::fromHex("ffffff")
            << RegValue(std::int32_t(0xFFFFFF));
        QTest::newRow("dword of 0 bytes") << quint32(REG_DWORD) << QByteArray() << RegValue();
        // Six bytes are not cut to the first four, although those alone would read as 18.
        QTest::newRow("long dword")
            << quint32(REG_DWORD) << QByteArray::fromHex("120000000000") << RegValue();
        QTest::newRow("qword") << 11u << QByteArray::fromHex("1200000000000000") << RegValue();
        QTest::newRow("none") << quint32(REG_NONE) << QByteArray("x") << RegValue();
    }
    void readsStoredValues() {
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QFETCH(RegValue, expected);
        // Stored directly because WriteRegValue refuses most of these types and would not produce
        // DWORDs of odd lengths.
        QVERIFY(store_->SetValue(kStoreKey, QStringLiteral("V"), RawValue{type, data}));
        QCOMPARE(registry_->ReadRegValue(kKey, QStringLiteral("V")), expected);
    }

    void missingKeyOrValueReadsEmpty() {
        // At this point the key itself does not exist; after the next line it does and just the
        // value is missing. Both must read the same.
        QVERIFY(registry_->ReadRegValue(kKey, QStringLiteral("Left")).IsEmpty());
        QVERIFY(store_->SetValue(kStoreKey, QStringLiteral("Top"), Dword(1)));
        QVERIFY(registry_->ReadRegValue(kKey, QStringLiteral("Left")).IsEmpty());
        // An empty value turns into 0 or an empty text, so a caller who must tell a missing value
        // from a stored 0 has to ask IsEmpty first.
        QCOMPARE(registry_->ReadRegValue(kKey, QStringLiteral("Left")).AsNumber(), 0);
        QCOMPARE(registry_->ReadRegValue(kKey, QStringLiteral("Left")).AsText(), QString());
    }

    void writesTextAsItsUtf8Bytes() {
        // 30 characters of three bytes each: 90 bytes, no NUL, all of them read back.
        const QString text = QString::fromUtf8("时钟").repeated(15);
        QCOMPARE(registry_->WriteRegValue(kKey, QStringLiteral("Name"), text, REG_SZ), 0);
        // The stored bytes are the bare UTF-8 with no closing NUL added, so the text read back is
        // equal to the one written, without a trailing NUL.
        const RawValue expected{REG_SZ, text.toUtf8()};
        QCOMPARE(expected.data.size(), 90);
        QCOMPARE(store_->GetValue(kStoreKey, QStringLiteral("Name")), expected);
        QCOMPARE(registry_->ReadRegValue(kKey, QStringLiteral("Name")), RegValue(text));
    }

    void refusesOtherTypeNumbers() {
        // Leaves out 1 and 4, REG_SZ and REG_DWORD, the two types that can be written.
        for (int type : {0, 2, 3, 5, 7, 11, -1}) {
            QVERIFY(registry_->WriteRegValue(kKey, QStringLiteral("T"), "1", type) != 0);
        }
        // The refusal must come before the key is created, or a failed write would leave an empty
        // key behind.
        QVERIFY(!store_->KeyExists(kStoreKey));
    }

    void writeCreatesMissingParents() {
        // Nothing of this path exists yet, from Software down to B, so a single write has to
        // create every level.
        QCOMPARE(registry_->WriteRegValue(kKey + QStringLiteral("\\A\\B"), QStringLiteral("x"), "1",
                                          REG_SZ),
                 0);
        // SubKeys gives the names of the direct children and not whole paths or deeper levels.
        QCOMPARE(store_->SubKeys(QStringLiteral("Software")), QStringList{"Quorv Clock"});
        QCOMPARE(store_->SubKeys(kStoreKey + QStringLiteral("\\A")), QStringList{"B"});
    }

    // Names compare without regard to case, Unicode letters included, and keep the
    // spelling they were first written with.
    void namesIgnoreLetterCase() {
        const QString name = QString::fromUtf8("Größe Σ");
        QCOMPARE(registry_->WriteRegValue(kKey + QString::fromUtf8("\\Ärger"), name, "1", 4), 0);
        // Every level below the root is spelled in another case, as is the value's name, so the
        // comparison has to hold at each step of the path.
        const QString otherKey =
            QString::fromUtf8("HKEY_CURRENT_USER\\SOFTWARE\\quorv clock\\DEFAULT\\äRGER");
        const QString otherName = QString::fromUtf8("gRÖßE σ");
        QCOMPARE(registry_->ReadRegValue(otherKey, otherName), RegValue(1));

        // Must overwrite the value found under the other spelling. A second entry would leave the
        // first at 1 and make the count below 2.
        QCOMPARE(registry_->WriteRegValue(otherKey, otherName, "2", 4), 0);
        QCOMPARE(registry_->ReadRegValue(kKey + QString::fromUtf8("\\Ärger"), name), RegValue(2));
        const QList<RawNamedValue> values =
            store_->Values(kStoreKey + QString::fromUtf8("\\ärger"));
        QCOMPARE(values.size(), 1);
        // The overwriting write came with another spelling, yet the first one stays, for the value
        // here and for the key below.
        QCOMPARE(values[0].name, name);
        QCOMPARE(store_->SubKeys(kStoreKey), QStringList{QString::fromUtf8("Ärger")});
    }

    void deletesValuesAndKeys() {
        QCOMPARE(registry_->WriteRegValue(kKey, QStringLiteral("Left"), "1", 4), 0);
        QCOMPARE(registry_->WriteRegValue(kKey, QStringLiteral("Top"), "2", 4), 0);
        // A delete finds its value without regard to case, like a read, and leaves the key's other
        // values alone.
        registry_->DeleteRegValue(kKey, QStringLiteral("LEFT"));
        QVERIFY(registry_->ReadRegValue(kKey, QStringLiteral("Left")).IsEmpty());
        QCOMPARE(registry_->ReadRegValue(kKey, QStringLiteral("Top")), RegValue(2));

        // Takes the parent's path and the child's name apart; the child goes, the parent stays
        // even with nothing left in it.
        registry_->DeleteRegKey(QStringLiteral("HKEY_CURRENT_USER\\software\\quorv clock"),
                                QStringLiteral("default"));
        QVERIFY(!store_->KeyExists(kStoreKey));
        QVERIFY(store_->KeyExists(QStringLiteral("Software\\Quorv Clock")));
        // Written again, the key holds none of its old values.
        QCOMPARE(registry_->WriteRegValue(kKey, QStringLiteral("Left"), "3", 4), 0);
        // Top was deleted along with its key. Had its row stayed in the database, creating the key
        // again would bring the 2 back.
        QVERIFY(registry_->ReadRegValue(kKey, QStringLiteral("Top")).IsEmpty());
    }

    void deleteRegKeyOnTheRootAndBelow() {
        QCOMPARE(registry_->WriteRegValue(QStringLiteral("HKEY_CURRENT_USER\\Top"),
                                          QStringLiteral("v"), "1", 4),
                 0);
        // The parent's key path is empty here, so the child's name alone has to form the path,
        // with no backslash in front.
        registry_->DeleteRegKey(QStringLiteral("hkey_current_user"), QStringLiteral("TOP"));
        QVERIFY(!store_->KeyExists(QStringLiteral("Top")));
    }

    void refusesToDeleteAKeyWithSubkeys() {
        QCOMPARE(registry_->WriteRegValue(kKey, QStringLiteral("Left"), "1", 4), 0);
        QCOMPARE(
            registry_->WriteRegValue(kKey + QStringLiteral("\\Sub"), QStringLiteral("x"), "1", 4),
            0);
        // The call reports no result, so the refusal shows just in what remains: the key's own
        // value and its subkey.
        registry_->DeleteRegKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorv Clock"),
                                QStringLiteral("Default"));
        QCOMPARE(registry_->ReadRegValue(kKey, QStringLiteral("Left")), RegValue(1));
        QVERIFY(store_->KeyExists(kStoreKey + QStringLiteral("\\Sub")));
    }

    // Nothing to delete, or nothing that may be deleted: nothing changes.
    void deletingWhatIsNotThereDoesNothing() {
        QCOMPARE(registry_->WriteRegValue(kKey, QStringLiteral("Left"), "1", 4), 0);
        registry_->DeleteRegValue(kKey, QStringLiteral("Missing"));
        registry_->DeleteRegValue(kKey + QStringLiteral("\\Missing"), QStringLiteral("Left"));
        // The parent exists but the child does not; the next call has a parent that is missing as
        // well.
        registry_->DeleteRegKey(kKey, QStringLiteral("Missing"));
        registry_->DeleteRegKey(kKey + QStringLiteral("\\Missing"), QStringLiteral("Child"));
        // An empty child name must not be taken to mean the parent key itself.
        registry_->DeleteRegKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorv Clock"),
                                QString());
        // Both this root and the short form below name an existing key of the current user once
        // the root is ignored, so they would delete it if the root were not checked.
        registry_->DeleteRegKey(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorv Clock"),
                                QStringLiteral("Default"));
        registry_->DeleteRegKey(QStringLiteral("HKCU\\Software\\Quorv Clock"),
                                QStringLiteral("Default"));
        // One check serves all the calls above: it fails if any of them removed the value or its
        // key.
        QCOMPARE(registry_->ReadRegValue(kKey, QStringLiteral("Left")), RegValue(1));
    }
};

// Runs without any application object, so the registry and the store must get by without a
// QCoreApplication or an event loop.
QTEST_APPLESS_MAIN(TestRegistry)
#include "test_registry.moc"
