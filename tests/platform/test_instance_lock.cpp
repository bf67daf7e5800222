/*
 * Tries TryLockFile against a holder in this process, a holder in another process and a child
 * started while the lock is held, then checks the folder from RuntimeFolder. A LockAttempt has
 * three outcomes: Lock is set, HeldElsewhere is set, or neither when the path is unusable.
 * Resetting Lock gives the file free again.
 */
#include <sys/stat.h>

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
        // Locks owned per process, such as POSIX fcntl record locks, would grant this second
        // attempt.
        const LockAttempt second = TryLockFile(path);
        QVERIFY(!second.Lock);
        QVERIFY(second.HeldElsewhere);
        first.Lock.reset();
        QVERIFY(TryLockFile(path).Lock);
    }

    void anotherProcessHoldsIt() {
        const QString path = dir_.filePath("Tokyo.lock");
        QProcess holder;
        holder.start("/usr/bin/python3", {"-c",
                                          "import fcntl, sys, time\n"
                                          "f = open(sys.argv[1], 'w')\n"
                                          "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                          "print('locked', flush=True)\n"
                                          "time.sleep(60)",
                                          path});
        QVERIFY(holder.waitForStarted());
        // The line is printed after flock() returned, so reading it proves that the lock is held.
        QTRY_VERIFY(holder.canReadLine());
        QVERIFY(TryLockFile(path).HeldElsewhere);
        // A killed holder cannot clean up; the kernel drops its lock when the process ends.
        holder.kill();
        holder.waitForFinished();
        QTRY_VERIFY(TryLockFile(path).Lock != nullptr);
    }

    // A program started by the clock (a browser, say) lives on after the clock
    // has ended; it must not keep the clock's lock.
    void programsStartedMeanwhileDoNotInheritIt() {
        const QString path = dir_.filePath("Paris.lock");
        LockAttempt mine = TryLockFile(path);
        QVERIFY(mine.Lock);
        // The child must start while the lock is held, or there would be no descriptor for it to
        // inherit.
        QProcess child;
        child.start("sleep", {"60"});
        QVERIFY(child.waitForStarted());
        mine.Lock.reset();
        // Try while the child still runs; once it has ended, even an inherited lock would be gone.
        const LockAttempt again = TryLockFile(path);
        child.kill();
        child.waitForFinished();
        QVERIFY(again.Lock);
    }

    void unusablePath() {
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
        // The mask drops the file type bits, leaving the permissions: owner only.
        QCOMPARE(int(info.st_mode & 0777), 0700);

        // A link put there by someone else is not ours to use.
        QTemporaryDir other;
        // The real folder has to go so that the link can take its name. The link's target exists
        // and belongs to the same user, so it is refused for being a link.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(other.path(), dir_.filePath("quorv-clock")));
        QCOMPARE(RuntimeFolder(), QString());
        qputenv("XDG_RUNTIME_DIR", saved);
    }

  private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "test_instance_lock.moc"
