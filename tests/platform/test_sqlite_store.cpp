/*
 * Exercises a registry-like store kept in an SQLite file: where the file lies, its permissions,
 * exact storage of names and bytes, the life of keys, and its behaviour when the file is unusable,
 * replaced, locked or shared. The same executable plays two parts: main sends a call with --write
 * or --count to RunChild, and anything else runs the tests. Tests about several processes start
 * this program again as children and judge them by exit status. All database files lie in one
 * temporary folder.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "platform/linux/sqlite_store.h"

namespace {

const QString kKey = QStringLiteral("Software\\Quorv Clock\\System");
// Together the children make 8 * 500 = 4000 updates, the value the counter must end at.
constexpr int kProcesses = 8;
constexpr int kUpdatesEach = 500;

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
// failed stat gives -1, which matches no mode.
int ModeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    return int(info.st_mode & 07777);
}

// Truncating matters when the new content is shorter: no old bytes stay at the end.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The counter is kept as decimal text. A missing value counts as 0, so the first update stores
// "1".
std::optional<RawValue> Increment(const std::optional<RawValue>& current) {
    const qint32 count = current ? current->data.toInt() : 0;
    return RawValue{REG_SZ, QByteArray::number(count + 1)};
}

// The child processes: "--write FILE NAME DATA" sets a value, "--count FILE N"
// increments the counter N times. Exit status 0 only when every call succeeded.
int RunChild(const QStringList& args) {
    // Argument 0 is the program, 1 the mode and 2 the database file; what follows depends on the
    // mode.
    SqliteStore store(args.value(2));
    if (args.value(1) == QLatin1String("--write")) {
        return store.SetValue(kKey, args.value(3), RawValue{REG_SZ, args.value(4).toUtf8()}) ? 0
                                                                                             : 1;
    }
    const int times = args.value(3).toInt();
    for (int i = 0; i < times; ++i) {
        // The first failed update ends the child with status 1, so the parent sees a failure even
        // if later updates would have worked.
        if (!store.UpdateValue(kKey, QStringLiteral("Counter"), Increment)) {
            std::fprintf(stderr, "update %d failed: %s\n", i, qPrintable(store.LastError()));
            return 1;
        }
    }
    return 0;
}

}  // namespace

class TestSqliteStore : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;
    // Tests that keep the default name share one database and stay apart by using different keys;
    // the others name a file of their own.
    QString File(const char* name = "registry.sqlite3") const {
        return dir_.filePath(QString::fromLatin1(name));
    }
    // The child is owned by the test object, and its error output goes straight to the test's own,
    // where a failed update can be read.
    QProcess* StartChild(const QStringList& args) {
        auto* child = new QProcess(this);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(), args);
        return child;
    }
    // A child that crashes or runs for more than 60 s counts as failed. The exit code means
    // something only after a normal exit, so that is checked first.
    static bool Finish(QProcess* child) {
        return child->waitForFinished(60000) && child->exitStatus() == QProcess::NormalExit &&
               child->exitCode() == 0;
    }

  private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void defaultFileFollowsXdgConfigHome_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("expected");
        const QString home = qEnvironmentVariable("HOME");
        const QString tail = QStringLiteral("/QuorvSoft/Quorv Clock/registry.sqlite3");
        QTest::newRow("set") << QByteArray("/cfg/x") << "/cfg/x" + tail;
        // A null array stands for an unset variable.
        QTest::newRow("unset") << QByteArray() << home + "/.config" + tail;
        // A relative path is treated as if the variable were not set.
        QTest::newRow("relative") << QByteArray("cfg") << home + "/.config" + tail;
    }
    void defaultFileFollowsXdgConfigHome() {
        QFETCH(QByteArray, config);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        const QString file = DefaultRegistryFile();
        // This comes before the comparison because a failing QCOMPARE leaves the function at once.
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(file, expected);
    }

    // The file and the folders made for it are the user's alone; the journal is a
    // rollback journal, never WAL.
    void createsAPrivateRollbackJournalDatabase() {
        // Neither folder exists yet, so both modes checked below are those given to newly made
        // folders.
        const QString file = dir_.filePath(QStringLiteral("a/b/registry.sqlite3"));
        SqliteStore store(file);
        QVERIFY(store.SetValue(kKey, QStringLiteral("Clocks"), RawValue{REG_SZ, "Default"}));
        QCOMPARE(ModeOf(dir_.filePath(QStringLiteral("a"))), 0700);
        QCOMPARE(ModeOf(dir_.filePath(QStringLiteral("a/b"))), 0700);
        QCOMPARE(ModeOf(file), 0600);
        // Bytes 18 and 19 of the header are 1 for a rollback journal, 2 for WAL.
        const QByteArray header = ReadAll(file).left(20);
        QVERIFY(header.startsWith("SQLite format 3"));
        QCOMPARE(int(header[18]), 1);
        QCOMPARE(int(header[19]), 1);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral("-wal")));
    }

    // Bytes as they were given, names as they were spelled, whatever they hold.
    void keepsExactBytesAndNames() {
        SqliteStore store(File());
        // The cases are empty data, zero bytes and 0xff inside the data, a name full of SQL
        // quoting, and the largest 32-bit type number.
        const QList<RawNamedValue> values{
            {QStringLiteral("Empty"), RawValue{REG_BINARY, QByteArray()}},
            {QStringLiteral("Bytes"), RawValue{REG_BINARY, QByteArray("\0\xff\x01\0", 4)}},
            {QStringLiteral("x'); DROP TABLE reg_values; --"), RawValue{REG_SZ, "'\""}},
            {QStringLiteral("Odd type"), RawValue{0xFFFFFFFFu, "z"}},
        };
        // A key of its own, so that Values returns just these four entries.
        const QString key = QStringLiteral("Bytes Test");
        for (const RawNamedValue& v : values) {
            QVERIFY(store.SetValue(key, v.name, v.value));
        }
        // A second store reads the file, so nothing can come from the memory of the first. The
        // loop below also expects the values in the order they were set, which is not
        // alphabetical.
        const QList<RawNamedValue> read = SqliteStore(File()).Values(key);
        QCOMPARE(read.size(), values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            QCOMPARE(read[i].name, values[i].name);
            QCOMPARE(read[i].value, values[i].value);
        }
        // Lookup ignores case, although the name was read back above as it was spelled.
        QCOMPARE(store.GetValue(key, QStringLiteral("EMPTY")), values[0].value);
    }

    void refusesMalformedKeyPaths() {
        SqliteStore store(File());
        // An empty part in the middle, at the start, and at the end after two backslashes.
        for (const char* key : {"A\\\\B", "\\A", "A\\\\"}) {
            QVERIFY2(!store.SetValue(QString::fromLatin1(key), QStringLiteral("v"), {}), key);
        }
        // A refused path must not leave its valid first part behind as a key.
        QVERIFY(!store.KeyExists(QStringLiteral("A")));
        // One trailing backslash names the same key.
        QVERIFY(store.SetValue(QStringLiteral("T\\"), QStringLiteral("v"), {REG_SZ, "1"}));
        QVERIFY(store.GetValue(QStringLiteral("t"), QStringLiteral("v")).has_value());
    }

    void keysAndValuesLifeCycle() {
        SqliteStore store(File());
        const QString parent = QStringLiteral("Life");
        const QString child = QStringLiteral("Life\\Child");
        // Only the deepest key is named; Life and Child are made on the way.
        QVERIFY(store.CreateKey(child + QStringLiteral("\\Grandchild")));
        QVERIFY(store.KeyExists(QStringLiteral("LIFE\\child")));
        // The empty path is the root, which exists without being created and, as checked below,
        // cannot be deleted.
        QVERIFY(store.KeyExists(QString()));
        // Only direct children are listed, so Grandchild does not appear.
        QCOMPARE(store.SubKeys(parent), QStringList{"Child"});
        QVERIFY(!store.DeleteKey(child));  // has a subkey
        QVERIFY(store.DeleteKey(child + QStringLiteral("\\Grandchild")));
        QVERIFY(store.SetValue(child, QStringLiteral("v"), {REG_SZ, "1"}));
        // Values do not stop a deletion as subkeys do; they go with the key.
        QVERIFY(store.DeleteKey(child));
        QVERIFY(!store.KeyExists(child));
        QVERIFY(!store.GetValue(child, QStringLiteral("v")));
        QVERIFY(!store.DeleteKey(child));
        QVERIFY(!store.DeleteValue(parent, QStringLiteral("v")));
        QVERIFY(!store.DeleteKey(QString()));
        QVERIFY(store.LastError().isEmpty());  // refusals are no faults

        // UpdateValue may delete, and leaves a missing value missing.
        QVERIFY(store.SetValue(parent, QStringLiteral("u"), {REG_SZ, "1"}));
        // Returning an empty optional asks UpdateValue to delete the value.
        const auto remove = [](const std::optional<RawValue>&) {
            return std::optional<RawValue>();
        };
        QVERIFY(store.UpdateValue(parent, QStringLiteral("u"), remove));
        QVERIFY(!store.GetValue(parent, QStringLiteral("u")));
        // The value is already gone, and the update still succeeds.
        QVERIFY(store.UpdateValue(parent, QStringLiteral("u"), remove));
    }

    // A file that is not our database is never replaced: every call fails, the file
    // keeps its bytes, and once it is usable again the store works.
    void leavesAnUnusableFileAlone_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("Clocks=Default\nthis is no database\n").repeated(40);
        // The explicit length keeps the zero byte that ends the 16-byte signature. With 4080 bytes
        // of 0xee after it the file is 4096 bytes long: it starts like a database, but the
        // remaining header fields are nonsense.
        QByteArray damaged("SQLite format 3\0", 16);
        damaged += QByteArray(4080, '\xee');
        QTest::newRow("damaged header") << damaged;
    }
    void leavesAnUnusableFileAlone() {
        QFETCH(QByteArray, content);
        const QString file = File("unusable.sqlite3");
        QVERIFY(WriteAll(file, content));
        // The same store object is used to the end of the test, so it also shows that earlier
        // failures do not stick.
        SqliteStore store(file);
        QVERIFY(!store.GetValue(kKey, QStringLiteral("Clocks")));
        QVERIFY(!store.SetValue(kKey, QStringLiteral("Clocks"), {REG_SZ, "x"}));
        QVERIFY(!store.UpdateValue(kKey, QStringLiteral("Clocks"), Increment));
        // Even the root, which otherwise exists without being created, is not reported while the
        // file cannot be read.
        QVERIFY(!store.KeyExists(QString()));
        QVERIFY(!store.LastError().isEmpty());
        QCOMPARE(ReadAll(file), content);

        QVERIFY(QFile::remove(file));
        QVERIFY(store.SetValue(kKey, QStringLiteral("Clocks"), {REG_SZ, "x"}));
        // A call that succeeds clears the error left by the failed ones.
        QVERIFY(store.LastError().isEmpty());
    }

    void refusesADatabaseOfAnotherVersion() {
        const QString file = File("newer.sqlite3");
        // The temporary store is destroyed at the end of this statement, so no connection from it
        // is open while the bytes are changed underneath.
        QVERIFY(SqliteStore(file).SetValue(kKey, QStringLiteral("v"), {REG_SZ, "1"}));
        // Mark it as made by a later version: PRAGMA user_version lives at byte 60.
        QByteArray bytes = ReadAll(file);
        // The field is four bytes, high byte first, so byte 63 is its lowest and this makes the
        // version 2.
        bytes[63] = 2;
        QVERIFY(WriteAll(file, bytes));
        SqliteStore store(file);
        QVERIFY(!store.GetValue(kKey, QStringLiteral("v")));
        QVERIFY(!store.SetValue(kKey, QStringLiteral("v"), {REG_SZ, "2"}));
        // The refused write must not have touched the file, not even its version.
        QCOMPARE(ReadAll(file), bytes);
    }

    // What one process writes, another one's open store reads at its next call.
    void seesWritesOfOtherProcesses() {
        SqliteStore store(File());
        // This store stays open while the children write, so the reads below show that it does not
        // hold on to "before".
        QVERIFY(store.SetValue(kKey, QStringLiteral("Shared"), {REG_SZ, "before"}));
        QVERIFY(Finish(StartChild({"--write", File(), "Shared", "after"})));
        QCOMPARE(store.GetValue(kKey, QStringLiteral("shared")), (RawValue{REG_SZ, "after"}));
        QVERIFY(Finish(StartChild({"--write", File(), "New", "value"})));
        QCOMPARE(store.GetValue(kKey, QStringLiteral("New")), (RawValue{REG_SZ, "value"}));
    }

    // A store left open on a file that was deleted and made again follows the new file.
    void followsAReplacedFile() {
        const QString file = File("replaced.sqlite3");
        SqliteStore open(file);
        QVERIFY(open.SetValue(kKey, QStringLiteral("v"), {REG_SZ, "old"}));
        QVERIFY(QFile::remove(file));
        // The path is the same but the file is a new one. On Linux an open handle would still
        // reach the deleted file and read "old".
        QVERIFY(SqliteStore(file).SetValue(kKey, QStringLiteral("v"), {REG_SZ, "new"}));
        QCOMPARE(open.GetValue(kKey, QStringLiteral("v")), (RawValue{REG_SZ, "new"}));
    }

    // Read-then-write updates from many processes at once: none lost, none failed.
    void concurrentUpdatesLoseNothing() {
        const QString file = File("counter.sqlite3");
        // Made before the children start, so they compete over updates and not over creating the
        // database.
        QVERIFY(SqliteStore(file).CreateKey(kKey));
        QElapsedTimer timer;
        timer.start();
        QList<QProcess*> children;
        for (int i = 0; i < kProcesses; ++i) {
            // All children are started before any is waited for; otherwise they would run one
            // after another and never compete.
            children.append(StartChild({"--count", file, QString::number(kUpdatesEach)}));
        }
        // Every child is waited for before judging, so a failure leaves none running.
        int failed = 0;
        for (QProcess* child : children) {
            failed += Finish(child) ? 0 : 1;
        }
        QCOMPARE(failed, 0);
        qInfo("%d updates in %lld ms", kProcesses * kUpdatesEach, timer.elapsed());
        // Two updates that read the same count would both store the same next number, and the
        // total would fall short of 4000.
        QCOMPARE(SqliteStore(file).GetValue(kKey, QStringLiteral("Counter")),
                 (RawValue{REG_SZ, QByteArray::number(kProcesses * kUpdatesEach)}));
    }

    // A database another program holds without changing it is given up after the
    // store's busy limit, however long other waits were.
    void heldUnchangedDatabaseTimesOut() {
        const QString file = File("held.sqlite3");
        QVERIFY(SqliteStore(file).CreateKey(kKey));
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &holder), SQLITE_OK);
        // With a rollback journal, an exclusive transaction keeps other connections from reading
        // as well as writing.
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        constexpr std::chrono::milliseconds kLimit(500);
        SqliteStore store(file, kLimit);
        QElapsedTimer timer;
        timer.start();
        const bool written = store.SetValue(kKey, QStringLiteral("v"), {REG_SZ, "1"});
        const qint64 waited = timer.elapsed();
        // The lock is released before the checks, so a failing one cannot leave the connection
        // open and the file locked.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        QVERIFY(!written);
        // The limit given, not the default of ten seconds.
        QVERIFY2(waited >= kLimit.count() && waited < SqliteStore::kDefaultBusyLimit.count(),
                 qPrintable(QString::number(waited)));
        // SQLite's own message for a busy database is "database is locked".
        QVERIFY(store.LastError().contains(QStringLiteral("locked")));
    }
};

int main(int argc, char** argv) {
    // Needed in both parts: the arguments are read from it here, and StartChild asks it for the
    // path of the executable.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Decided before Qt Test sees the command line, since it would reject these options as
    // unknown.
    if (args.size() > 1 && (args[1] == "--write" || args[1] == "--count")) {
        return RunChild(args);
    }
    TestSqliteStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sqlite_store.moc"
