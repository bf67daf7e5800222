/*
 * Tests TryLockFile and RuntimeFolder on real files and processes. An attempt ends in one of three
 * ways: it holds Lock, it reports HeldElsewhere, or it has neither because the path cannot be
 * used. Resetting Lock releases the file. The tests share one temporary folder, so each lock test
 * uses a file name of its own, and the folder tests point XDG_RUNTIME_DIR there and put it back
 * afterwards.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/file_paths.h"
#include "platform/instance_lock.h"

// The per-clock lock that keeps two starts of one clock from both running, and
// the folder it lives in.
class TestInstanceLock : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { QVERIFY(dir_.isValid()); }

    void oneHolderAtATime() {
        const QString path = dir_.filePath("Beijing.lock");
        LockAttempt first = TryLockFile(path);
        QVERIFY(first.Lock);
        // This attempt comes from the process that already holds the lock. A POSIX record lock
        // belongs to the process and would not refuse it.
        const LockAttempt second = TryLockFile(path);
        QVERIFY(!second.Lock);
        QVERIFY(second.HeldElsewhere);
        first.Lock.reset();
        QVERIFY(TryLockFile(path).Lock);
    }

    void anotherProcessHoldsIt() {
        const QString path = dir_.filePath("Tokyo.lock");
        QProcess holder;
        // The script prints only once it has the lock, and flushes, so the line read below proves
        // that the file is held.
        holder.start("/usr/bin/python3", {"-c",
                                          "import fcntl, sys, time\n"
                                          "f = open(sys.argv[1], 'w')\n"
                                          "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                          "print('locked', flush=True)\n"
                                          "time.sleep(60)",
                                          path});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(holder.canReadLine());
        QVERIFY(TryLockFile(path).HeldElsewhere);
        holder.kill();
        holder.waitForFinished();
        // The script never unlocks; the kernel drops its lock when the killed process's
        // descriptors close.
        QTRY_VERIFY(TryLockFile(path).Lock != nullptr);
    }

    // A program started by the clock (a browser, say) lives on after the clock
    // has ended; it must not keep the clock's lock.
    void programsStartedMeanwhileDoNotInheritIt() {
        const QString path = dir_.filePath("Paris.lock");
        LockAttempt mine = TryLockFile(path);
        QVERIFY(mine.Lock);
        QProcess child;
        child.start("sleep", {"60"});
        QVERIFY(child.waitForStarted());
        mine.Lock.reset();
        // Tried while the child still runs. After the kill even an inherited descriptor would be
        // closed, and the test would prove nothing.
        const LockAttempt again = TryLockFile(path);
        child.kill();
        child.waitForFinished();
        QVERIFY(again.Lock);
    }

    void unusablePath() {
        // With neither field set, a caller can tell a lock that cannot be made from a clock that
        // is already running.
        const LockAttempt attempt = TryLockFile(dir_.filePath("missing/folder/x.lock"));
        QVERIFY(!attempt.Lock);
        QVERIFY(!attempt.HeldElsewhere);
    }

    void runtimeFolder() {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
        const QString folder = RuntimeFolder();
        QCOMPARE(folder, dir_.filePath("quorv-clock/"));
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
        qputenv("XDG_RUNTIME_DIR", saved);
    }

    // A folder others may look into, or a link put there by someone else, is not
    // ours to lock in: the lock goes to a private folder of the user's own, never
    // nowhere.
    void runtimeFolderNotPrivate_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("open to others (0755)") << false;
        QTest::newRow("a link to another folder") << true;
    }
    void runtimeFolderNotPrivate() {
        QFETCH(bool, link);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
        QTemporaryDir other;
        const QString open = dir_.filePath("quorv-clock");
        // An earlier test or row may have left a real folder here, so the path is cleared first;
        // it may also be absent, so the results go unchecked.
        QDir(open).removeRecursively();
        QFile::remove(open);
        if (link) {
            QVERIFY(QFile::link(other.path(), open));
        } else {
            QVERIFY(QDir().mkdir(open));
            // The mode mkdir gives depends on the umask. Under 077 the folder would come out
            // private and the row would test nothing, so 0755 is set outright.
            QVERIFY(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));
        }
        const QString folder = RuntimeFolder();
        // Restored before the first check, since a failing one leaves the function at once.
        qputenv("XDG_RUNTIME_DIR", saved);
        // The user id keeps users apart in the shared /tmp: for id 1000 the folder is
        // /tmp/quorv-clock-1000/.
        QCOMPARE(folder, QStringLiteral("/tmp/quorv-clock-%1/").arg(getuid()));
        struct stat info {};
        QCOMPARE(lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(int(info.st_mode & 0777), 0700);
        QVERIFY(TryLockFile(folder + "runtime-folder-test.lock").Lock);
    }

  private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "test_instance_lock.moc"
