/*
 * Runs WriteInstallRecord on a Registry laid over a temporary SqliteStore and checks both of its
 * effects. What it wrote is read back raw from the store, past the Registry, so types and bytes
 * are compared as well as values. What it asked to open is only noted in a NotedShell.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/product_links.h"
#include "platform/linux/sqlite_store.h"
#include "settings/install_record.h"
#include "settings/registry.h"

Q_DECLARE_METATYPE(RawValue)

namespace {

// Notes what would have been opened; the opening itself is tested with xdg-open.
struct NotedShell {
    QStringList opened;
    std::function<void(const QString&)> Open() {
        // The function holds a pointer to this NotedShell, so the shell must outlive it and stay
        // where it is.
        return [this](const QString& target) { opened << target; };
    }
};

const QString kKey = "Software\\Quorv Clock\\System";

}  // namespace

class TestInstallRecord : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        QVERIFY(dir_.isValid());
        // currentTestFunction() leaves out the row's tag and init() runs again for each row, so
        // the rows of firstRunValues reopen one database file; each row must set First_Run itself.
        store_ = std::make_unique<SqliteStore>(dir_.filePath(QTest::currentTestFunction()));
    }
    void cleanup() { store_.reset(); }

    void firstRunOffersTheFaqOnceAndWritesTheRecord() {
        Registry registry(*store_);
        NotedShell shell;
        WriteInstallRecord(registry, shell.Open(), "/opt/quorv/quorv-clock");
        QCOMPARE(shell.opened, QStringList{QString::fromUtf16(kFaqPageAddress)});

        // A REG_DWORD is four bytes, lowest first. The length 4 is spelled out because the zero
        // bytes would otherwise end the string after 01.
        const QList<QPair<QString, RawValue>> expected{
            {"APP_PATH", {REG_SZ, "/opt/quorv/quorv-clock"}},
            {"APP_BUILD", {REG_SZ, "68"}},
            {"APP_VER", {REG_SZ, "1.3.68"}},
            {"First_Run", {REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)}},
        };
        for (const auto& [name, value] : expected) {
            QCOMPARE(store_->GetValue(kKey, name), std::optional<RawValue>(value));
        }

        // Later starts open nothing and rewrite the path, which moves with the program.
        WriteInstallRecord(registry, shell.Open(), "/usr/bin/quorv-clock");
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(store_->GetValue(kKey, "APP_PATH")->data, QByteArray("/usr/bin/quorv-clock"));
    }

    // Only a missing or zero First_Run counts as a first run, whatever its type.
    void firstRunValues_data() {
        QTest::addColumn<RawValue>("stored");
        QTest::addColumn<bool>("offered");
        QTest::newRow("0") << RawValue{REG_DWORD, QByteArray(4, '\0')} << true;
        QTest::newRow("1") << RawValue{REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)} << false;
        QTest::newRow("-1") << RawValue{REG_DWORD, QByteArray(4, '\xFF')} << false;
        QTest::newRow("text 1") << RawValue{REG_SZ, "1"} << false;
        QTest::newRow("text 0") << RawValue{REG_SZ, "0"} << true;
    }
    void firstRunValues() {
        QFETCH(RawValue, stored);
        QFETCH(bool, offered);
        QVERIFY(store_->SetValue(kKey, "First_Run", stored));
        Registry registry(*store_);
        NotedShell shell;
        WriteInstallRecord(registry, shell.Open(), "/usr/bin/quorv-clock");
        QCOMPARE(shell.opened.size(), offered ? 1 : 0);
        // Holds for the text rows too: "1" goes in as REG_SZ and a DWORD comes out, though nothing
        // was offered.
        QCOMPARE(store_->GetValue(kKey, "First_Run")->type, std::uint32_t(REG_DWORD));
    }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<SqliteStore> store_;
};

QTEST_APPLESS_MAIN(TestInstallRecord)
#include "test_install_record.moc"
