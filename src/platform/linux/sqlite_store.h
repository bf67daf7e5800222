#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "settings/raw_store.h"

struct sqlite3;

// How a write transaction's body ended: committed, refused without a fault
// (rolled back quietly), or failed in the database (rolled back and logged).
enum class StoreWriteOutcome { Done, Refused, Failed };

// The user's registry file: $XDG_CONFIG_HOME/QuorvSoft/Quorv Clock/registry.sqlite3,
// $XDG_CONFIG_HOME being ~/.config when it is unset or not an absolute path.
QString DefaultRegistryFile();

// HKEY_CURRENT_USER in one SQLite database file, shared by every clock process of
// the user. The file and the folders it needs are created on first use, readable by
// the user only. Every write is one BEGIN IMMEDIATE transaction in a rollback
// journal (WAL needs shared memory, which network home folders do not offer), so
// concurrent read-then-write updates from other processes are never lost; a busy
// database is waited for until the busy limit (ten seconds unless the owner gives
// another) passes in which no other process changed it, or less once BoundWaits set
// a budget for the calls to come.
//
// A file that is not a database of ours (damaged, unreadable, from a newer version)
// is never replaced or repaired: every call fails (reads give nothing, writes give
// false), the reason is logged to quorv.store and kept in LastError(), and the next
// call tries again.
class SqliteStore : public RawStore {
  public:
    static constexpr std::chrono::milliseconds kDefaultBusyLimit = std::chrono::seconds(10);

    explicit SqliteStore(QString file, std::chrono::milliseconds busyLimit = kDefaultBusyLimit);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const QString& File() const { return file_; }
    // Opens the database when it is not open yet; every call below does this itself.
    bool Open();
    // Why the last call failed when the database was at fault; empty when it
    // succeeded or was only refused (a missing value, a key with subkeys).
    const QString& LastError() const { return lastError_; }

    bool KeyExists(const QString& key) override;
    bool CreateKey(const QString& key) override;
    std::optional<RawValue> GetValue(const QString& key, const QString& name) override;
    bool SetValue(const QString& key, const QString& name, const RawValue& value) override;
    bool DeleteValue(const QString& key, const QString& name) override;
    bool DeleteKey(const QString& key) override;
    QStringList SubKeys(const QString& key) override;
    QList<RawNamedValue> Values(const QString& key) override;
    bool UpdateValue(const QString& key, const QString& name, const ValueChange& change) override;
    bool SetValues(const QString& key, const QList<RawNamedValue>& values) override;
    void BoundWaits(std::optional<std::chrono::milliseconds> total) override;
    std::uint64_t FaultCount() const override { return faults_; }

  private:
    bool Fail(const QString& what);
    bool Exec(const char* sql);
    bool CreateSchema();
    template <typename Body>
    bool InWriteTransaction(const Body& body);
    template <typename Take>
    bool ReadRows(const char* sql, const QString& key, const Take& take);

    static int OnBusy(void* self, int count);

    QString file_;
    // How long a busy database is waited for while no other process changes it.
    std::chrono::milliseconds busyLimit_;
    sqlite3* db_ = nullptr;
    QString lastError_;
    std::uint64_t faults_ = 0;
    // What is left of the time the calls may still wait, when bounded.
    std::optional<std::chrono::milliseconds> waitBudget_;
    // Since when a busy database has been waited for without another process
    // changing it, and the file's change time seen last.
    std::chrono::steady_clock::time_point busySince_;
    std::int64_t busyFileStamp_ = 0;
};
