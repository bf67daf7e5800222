/*
 * Runs the built quorv-reg as a child process and checks its exit status, its output and what it
 * leaves in the database. Each test gets a temporary configuration folder with a freshly planted
 * database. The test keeps its own SqliteStore open on the same file the tool uses, so data is
 * planted and read back without going through the tool. Tests that expect a refusal or an error
 * compare the store before and after.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/linux/sqlite_store.h"
#include "settings/registry.h"

namespace {

// The same key twice: kKey with its root, as the tool and Registry take it, and kStoreKey without
// the root, as SqliteStore takes it. Change both together.
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorv Clock\\System");
const QString kStoreKey = QStringLiteral("Software\\Quorv Clock\\System");

struct Result {
    // Stays -1 for a run that crashed or was killed, a status that no test expects.
    int status = -1;
    QString out;
    QString err;
};

QString Tool() {
    return qEnvironmentVariable("QUORV_BUILD_DIR") + QStringLiteral("/quorv-reg");
}

QString ShellQuoted(const QString& arg) {
    // Inside single quotes the shell leaves backslashes and spaces alone, and both occur in kKey.
    // A single quote has to close the string, add an escaped quote and reopen it: it's becomes
    // 'it'\''s'.
    return u'\'' + QString(arg).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'';
}

}  // namespace

// quorv-reg run as a user would, on a database in its own configuration folder.
class TestQuorvReg : public QObject {
    Q_OBJECT
  private:
    // Declared before store_, so that the store is destroyed first and closes its file while the
    // folder still exists.
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<SqliteStore> store_;

    // Runs the tool; `input` goes to its standard input, which is never a terminal.
    Result Run(const QStringList& args, const QByteArray& input = {},
               const QString& program = Tool()) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set for the child only; it sends the tool to the database in config_ instead of the
        // user's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_->path());
        process.setProcessEnvironment(env);
        process.start(program, args);
        process.write(input);
        // Gives the tool an end of file after the input, so that a read cannot wait forever.
        process.closeWriteChannel();
        if (!process.waitForFinished(20000)) {
            process.kill();
            // Waits for the killed process to end, so that its exit status reads as a crash and
            // gives -1.
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QList<RawNamedValue> Snapshot() const { return store_->Values(kStoreKey); }

  private Q_SLOTS:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid());
        store_ = std::make_unique<SqliteStore>(config_->path() +
                                               "/QuorvSoft/Quorv Clock/registry.sqlite3");
        // The length is given because the text holds a NUL: 7 + 1 + 4 = 12 bytes. Without it the
        // array would end at "Default".
        QVERIFY(store_->SetValue(kStoreKey, "Clocks", {REG_SZ, QByteArray("Default\0Work", 12)}));
        // DWORDs are stored low byte first: 0e c9 ff ff is 0xffffc90e, or -14066 as a signed
        // number.
        QVERIFY(
            store_->SetValue(kStoreKey, "APP_BUILD", {REG_DWORD, QByteArray::fromHex("0ec9ffff")}));
        QVERIFY(store_->SetValue(kStoreKey, "Blob", {REG_BINARY, QByteArray::fromHex("00ff10")}));
        // A backslash followed by the digit 0, not a NUL. The query output has to keep the two
        // apart.
        QVERIFY(store_->SetValue(kStoreKey, "Path", {REG_SZ, "C:\\dir\\0"}));
        QVERIFY(store_->SetValue(kStoreKey, "Long", {REG_SZ, QByteArray(2000, 'x')}));
        // Created before alpha, and also first in byte order, so a listing with alpha first proves
        // sorting without regard to case.
        QVERIFY(store_->CreateKey(kStoreKey + "\\Zeta"));
        QVERIFY(store_->CreateKey(kStoreKey + "\\alpha"));
    }
    // The store goes first, to close the database before its folder is deleted.
    void cleanup() {
        store_.reset();
        config_.reset();
    }

    void queryShowsValuesThenSubkeys() {
        const Result listed = Run({"query", kKey});
        QCOMPARE(listed.err, QString());
        QCOMPARE(listed.status, 0);
        // Values come in the order they were planted, subkeys sorted after a blank line. A NUL
        // prints as \0, so a real backslash before a 0 is doubled, while the one in C:\dir stays
        // single. Data that cannot be shown as its type is reported by its size and does not fail
        // the query.
        QCOMPARE(listed.out,
                 "\nHKEY_CURRENT_USER\\Software\\Quorv Clock\\System\n"
                 "    Clocks    REG_SZ    Default\\0Work\n"
                 "    APP_BUILD    REG_DWORD    0xffffc90e\n"
                 "    Blob    REG_BINARY    00FF10\n"
                 "    Path    REG_SZ    C:\\dir\\\\0\n"
                 "    Long    REG_SZ    (not readable as this type: 2000 bytes)\n"
                 "\n"
                 "HKEY_CURRENT_USER\\Software\\Quorv Clock\\System\\alpha\n"
                 "HKEY_CURRENT_USER\\Software\\Quorv Clock\\System\\Zeta\n");

        // Key, value name and option all match in any case. The key is echoed as typed, apart from
        // its root in capitals; the value name is printed as stored.
        const Result one =
            Run({"query", "hkey_current_user\\software\\QUORV CLOCK\\system", "-V", "app_build"});
        QCOMPARE(one.status, 0);
        QCOMPARE(one.out,
                 "\nHKEY_CURRENT_USER\\software\\QUORV CLOCK\\system\n"
                 "    APP_BUILD    REG_DWORD    0xffffc90e\n\n");
    }

    // What /t and /d store, byte for byte.
    void addStoresTypedData_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        QTest::addColumn<quint32>("storedType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << "REG_SZ" << QString::fromUtf8("时钟 1") << quint32(REG_SZ)
                              << QByteArray("\xe6\x97\xb6\xe9\x92\x9f 1");
        // The array takes 8 bytes of a 7-letter literal, so its last byte is the literal's own
        // NUL.
        QTest::newRow("text with its NUL")
            << "reg_sz"
            << "Default\\0" << quint32(REG_SZ) << QByteArray("Default", 8);
        // The reverse of the query's escaping: \\0 is stored as a backslash and a 0, while a
        // backslash before another character or at the end stays as it is.
        QTest::newRow("backslashes")
            << "REG_SZ"
            << "C:\\dir\\\\0\\" << quint32(REG_SZ) << QByteArray("C:\\dir\\0\\");
        // The variable is stored by name, not expanded.
        QTest::newRow("expand text") << "REG_EXPAND_SZ"
                                     << "%HOME%" << quint32(REG_EXPAND_SZ) << QByteArray("%HOME%");
        // Each string ends in a NUL and one more ends the list: a, NUL, b, NUL, NUL makes 5 bytes.
        QTest::newRow("multi text")
            << "REG_MULTI_SZ"
            << "a\\0b" << quint32(REG_MULTI_SZ) << QByteArray("a\0b\0\0", 5);
        QTest::newRow("binary") << "REG_BINARY"
                                << "00fF10" << quint32(REG_BINARY) << QByteArray::fromHex("00ff10");
        QTest::newRow("negative dword")
            << "REG_DWORD"
            << "-14066" << quint32(REG_DWORD) << QByteArray::fromHex("0ec9ffff");
        // The same four bytes as -14066 above: signed and unsigned spellings share one stored
        // form.
        QTest::newRow("hex dword")
            << "REG_DWORD"
            << "0xFFFFC90E" << quint32(REG_DWORD) << QByteArray::fromHex("0ec9ffff");
        QTest::newRow("largest dword")
            << "REG_DWORD"
            << "4294967295" << quint32(REG_DWORD) << QByteArray::fromHex("ffffffff");
    }
    void addStoresTypedData() {
        QFETCH(QString, type);
        QFETCH(QString, data);
        QFETCH(quint32, storedType);
        QFETCH(QByteArray, bytes);
        // The New key does not exist yet, so this also shows that add creates it. With no old
        // value to overwrite, /f is not needed.
        const Result added = Run({"add", kKey + "\\New", "/v", "Value", "/t", type, "/d", data});
        QCOMPARE(added.err, QString());
        QCOMPARE(added.status, 0);
        QCOMPARE(added.out, "The operation completed successfully.\n");
        QCOMPARE(store_->GetValue(kStoreKey + "\\New", "Value"), (RawValue{storedType, bytes}));
    }

    // A text planted the way other programs store it reads back with one NUL.
    void plantsATextWithItsTerminatingNul() {
        // Without /t the type is REG_SZ. The /f is needed because init() has already planted
        // Clocks.
        QCOMPARE(Run({"add", kKey, "/v", "Clocks", "/d", "Default\\0", "/f"}).status, 0);
        const Registry registry(*store_);
        // The NUL must survive as a character of the text; Registry does not strip it.
        QCOMPARE(registry.ReadRegValue(kKey, "Clocks"),
                 RegValue(QStringLiteral("Default") + QChar(u'\0')));
        QCOMPARE(Run({"query", kKey, "/v", "Clocks"}).out,
                 "\n" + kKey + "\n    Clocks    REG_SZ    Default\\0\n\n");
    }

    void overwritesAndDeletesWithForce() {
        // Options may start with "-" as well as "/".
        QCOMPARE(Run({"add", kKey, "-v", "Path", "-d", "D:\\", "-f"}).status, 0);
        QCOMPARE(store_->GetValue(kStoreKey, "path"), (RawValue{REG_SZ, "D:\\"}));
        QCOMPARE(Run({"delete", kKey, "/v", "PATH", "/f"}).status, 0);
        QVERIFY(!store_->GetValue(kStoreKey, "Path"));
        // Zeta can be deleted because it has no subkeys; /f does not lift that rule.
        QCOMPARE(Run({"delete", kKey + "\\Zeta", "/f"}).status, 0);
        QCOMPARE(store_->SubKeys(kStoreKey), QStringList{"alpha"});
        // Creates Zeta again on the way to Deeper.
        QCOMPARE(Run({"add", kKey + "\\Zeta\\Deeper"}).status, 0);
        QVERIFY(store_->KeyExists(kStoreKey + "\\zeta\\deeper"));
    }

    // Without /f and without a terminal to ask on, nothing is changed.
    void refusesWithoutForceWhenNobodyCanBeAsked_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("overwrite") << QStringList{"add", kKey, "/v", "Path", "/d", "x"};
        QTest::newRow("delete value") << QStringList{"delete", kKey, "/v", "Path"};
        QTest::newRow("delete key") << QStringList{"delete", kKey + "\\Zeta"};
    }
    void refusesWithoutForceWhenNobodyCanBeAsked() {
        QFETCH(QStringList, args);
        const QList<RawNamedValue> before = Snapshot();
        // A "yes" is waiting on standard input, but it comes through a pipe and must not count as
        // an answer.
        const Result refused = Run(args, "yes\n");
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("/f"), qPrintable(refused.err));
        QCOMPARE(Snapshot().size(), before.size());
        // The count alone would miss an overwrite, so the data is compared as well.
        QCOMPARE(store_->GetValue(kStoreKey, "Path"), (RawValue{REG_SZ, "C:\\dir\\0"}));
        QVERIFY(store_->KeyExists(kStoreKey + "\\Zeta"));
    }

    // On a terminal the tool asks, and only a yes goes ahead.
    void asksOnATerminal_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("yes") << QByteArray("Yes\n") << true;
        QTest::newRow("y") << QByteArray("y\n") << true;
        QTest::newRow("no") << QByteArray("no\n") << false;
        QTest::newRow("nothing") << QByteArray("\n") << false;
    }
    void asksOnATerminal() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, overwritten);
        // script(1) runs a command on a pseudo-terminal, which the pipes of QProcess cannot offer.
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty()) {
            QSKIP("no script(1) to give the tool a terminal");
        }
        // Starts with the tool itself, since script is the program run here and takes the whole
        // command as one shell string.
        const QStringList args{Tool(), "add", kKey, "/v", "Path", "/d", "new"};
        QStringList quoted;
        for (const QString& arg : args) {
            quoted.append(ShellQuoted(arg));
        }
        // -e makes script return the tool's exit status instead of its own success, and /dev/null
        // takes the transcript it would otherwise write to a file.
        const Result asked =
            Run({"-q", "-e", "-c", quoted.join(u' '), "/dev/null"}, answer, script);
        // On the terminal the tool's standard output and standard error arrive together, so the
        // question is looked for in out.
        QVERIFY2(asked.out.contains("Value Path exists, overwrite(Yes/No)?"),
                 qPrintable(asked.out));
        QCOMPARE(asked.status, overwritten ? 0 : 1);
        QCOMPARE(store_->GetValue(kStoreKey, "Path"),
                 (RawValue{REG_SZ, overwritten ? QByteArray("new") : QByteArray("C:\\dir\\0")}));
    }

    // Every mistake: a message on stderr, a nonzero status, nothing written.
    void reportsErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // A complete, valid command apart from its type or data, so that only those can cause the
        // error.
        const auto add = [](const QString& type, const QString& data) {
            return QStringList{"add", kKey, "/v", "N", "/t", type, "/d", data};
        };
        QTest::newRow("bad type") << add("REG_QWORD", "1") << "Invalid type \"REG_QWORD\"";
        QTest::newRow("junk number") << add("REG_DWORD", "12abc") << "Invalid REG_DWORD data";
        QTest::newRow("blank in number") << add("REG_DWORD", " 5") << "Invalid REG_DWORD data";
        QTest::newRow("empty number") << add("REG_DWORD", "") << "Invalid REG_DWORD data";
        // One above the largest unsigned value, 4294967295. The next row is one below the smallest
        // signed value, -2147483648.
        QTest::newRow("number too big") << add("REG_DWORD", "4294967296") << "Invalid REG_DWORD";
        QTest::newRow("number too small") << add("REG_DWORD", "-2147483649") << "Invalid REG_DWORD";
        QTest::newRow("hex too long") << add("REG_DWORD", "0x100000000") << "Invalid REG_DWORD";
        QTest::newRow("dword without data")
            << QStringList{"add", kKey, "/v", "N", "/t", "REG_DWORD"} << "needs /d";
        // Three digits do not make whole bytes.
        QTest::newRow("odd hex") << add("REG_BINARY", "abc") << "Invalid REG_BINARY data";
        QTest::newRow("not hex") << add("REG_BINARY", "0g") << "Invalid REG_BINARY data";
        // An empty string inside the list would look like the list's end.
        QTest::newRow("empty string in multi") << add("REG_MULTI_SZ", "a\\0\\0b") << "empty string";
        QTest::newRow("short root")
            << QStringList{"query", "HKCU\\Software"} << "Unknown root \"HKCU\"";
        QTest::newRow("no root") << QStringList{"add", "Software\\X", "/v", "a", "/d", "b"}
                                 << "Unknown root \"Software\"";
        QTest::newRow("empty key name")
            << QStringList{"add", "HKEY_CURRENT_USER\\a\\\\b"} << "Invalid key name";
        // A known root, unlike the two rows above it, but not one that add may write to.
        QTest::newRow("other root")
            << QStringList{"add", "HKEY_LOCAL_MACHINE\\Software", "/v", "a", "/d", "b"}
            << "Only HKEY_CURRENT_USER can be written";
        QTest::newRow("missing value")
            << QStringList{"query", kKey, "/v", "Nope"} << "unable to find";
        QTest::newRow("missing key") << QStringList{"query", kKey + "\\Nope"} << "unable to find";
        QTest::newRow("delete missing value")
            << QStringList{"delete", kKey, "/v", "Nope", "/f"} << "unable to find";
        // Refused even with /f, so one command cannot remove a whole tree.
        QTest::newRow("key with subkeys") << QStringList{"delete", kKey, "/f"} << "has subkeys";
        QTest::newRow("root") << QStringList{"delete", "HKEY_CURRENT_USER", "/f"}
                              << "cannot be deleted";
        QTest::newRow("unknown option") << QStringList{"query", kKey, "/x"} << "Invalid syntax";
        // /f belongs to add and delete; query asks nothing.
        QTest::newRow("option of another command")
            << QStringList{"query", kKey, "/f"} << "Invalid syntax";
        QTest::newRow("option twice")
            << QStringList{"add", kKey, "/v", "a", "/v", "b"} << "Invalid syntax";
        QTest::newRow("option without its argument")
            << QStringList{"add", kKey, "/v", "a", "/d"} << "Invalid syntax";
        QTest::newRow("data without value")
            << QStringList{"add", kKey, "/d", "x"} << "Invalid syntax";
        QTest::newRow("empty option") << QStringList{"query", kKey, ""} << "Invalid syntax";
        QTest::newRow("no key") << QStringList{"query"} << "Invalid syntax";
        QTest::newRow("unknown command") << QStringList{"copy", kKey} << "Invalid syntax";
    }
    void reportsErrors() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QList<RawNamedValue> before = Snapshot();
        const Result failed = Run(args);
        QCOMPARE(failed.status, 1);
        // The message is matched in part, so rows may give only its telling words.
        QVERIFY2(failed.err.startsWith("ERROR: ") && failed.err.contains(message),
                 qPrintable(failed.err));
        QCOMPARE(failed.out, QString());
        const QList<RawNamedValue> after = Snapshot();
        QCOMPARE(after.size(), before.size());
        // init() plants the same values in the same order each time, so comparing by position is
        // enough.
        for (qsizetype i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].value, before[i].value);
        }
        // Looks for keys created or deleted by mistake, which the values of kStoreKey would not
        // show.
        QCOMPARE(store_->SubKeys(kStoreKey), (QStringList{"alpha", "Zeta"}));
    }

    void reportsAnUnusableDatabase() {
        // Closes the test's own connection before the file is replaced beneath it.
        store_.reset();
        const QString file = config_->path() + "/QuorvSoft/Quorv Clock/registry.sqlite3";
        QVERIFY(QFile::remove(file));
        QFile junk(file);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Must not be empty: SQLite takes an empty file for a new database, while 4096 letters
        // lack its header.
        junk.write(QByteArray(4096, 'j'));
        junk.close();
        const Result failed = Run({"query", kKey});
        QCOMPARE(failed.status, 1);
        QVERIFY2(failed.err.contains("Cannot use the registry file"), qPrintable(failed.err));
    }

    // Usage that was asked for goes to standard output with status 0. A bare call is a mistake, so
    // its usage goes to standard error with status 1.
    void printsUsage() {
        const Result help = Run({"--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains("quorv-reg add KEY"));
        // The path shown must follow XDG_CONFIG_HOME, which Run() sets to this test's folder.
        QVERIFY(help.out.contains(config_->path() + "/QuorvSoft/Quorv Clock/registry.sqlite3"));
        const Result bare = Run({});
        QCOMPARE(bare.status, 1);
        QVERIFY(bare.err.contains("quorv-reg query KEY"));
    }
};

// Provides a QCoreApplication for QProcess without needing a display.
QTEST_GUILESS_MAIN(TestQuorvReg)
#include "test_quorv_reg.moc"
