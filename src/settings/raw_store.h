#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

// Registry value types, numbered as the original platform numbers them.
enum RegType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

// A value as stored: its type and its exact bytes.
struct RawValue {
    std::uint32_t type = REG_NONE;
    QByteArray data;
    friend bool operator==(const RawValue&, const RawValue&) = default;
};

struct RawNamedValue {
    QString name;
    RawValue value;
};

// The keys and values of HKEY_CURRENT_USER, shared by every clock process of the
// user. Key paths are relative to that root, components separated by "\"; an
// empty path is the root itself. Key and value names compare without regard to
// letter case and keep the spelling they were created with. Every call is one
// transaction: what one process wrote is seen by the next call of another.
// No call throws; failures show in the results.
class RawStore {
  public:
    virtual ~RawStore() = default;

    virtual bool KeyExists(const QString& key) = 0;
    // Creates the key and every missing key above it.
    virtual bool CreateKey(const QString& key) = 0;
    // nullopt when the key or the value is missing, or the store cannot be read.
    virtual std::optional<RawValue> GetValue(const QString& key, const QString& name) = 0;
    // Creates the key (with its parents) when missing.
    virtual bool SetValue(const QString& key, const QString& name, const RawValue& value) = 0;
    // false when the key or the value is missing.
    virtual bool DeleteValue(const QString& key, const QString& name) = 0;
    // Deletes the key with its values; refused (false) when it has subkeys or is missing.
    virtual bool DeleteKey(const QString& key) = 0;
    virtual QStringList SubKeys(const QString& key) = 0;
    virtual QList<RawNamedValue> Values(const QString& key) = 0;

    // Read-then-write of one value as one transaction, so that concurrent
    // updates from other processes are not lost. `change` gets the current
    // value (nullopt when missing) and returns the new one (nullopt deletes it).
    using ValueChange = std::function<std::optional<RawValue>(const std::optional<RawValue>&)>;
    virtual bool UpdateValue(const QString& key, const QString& name,
                             const ValueChange& change) = 0;

    // Several values of one key written together, all or none, so that a process
    // killed halfway leaves no mixed record behind. This default writes them one
    // by one, each standing alone.
    virtual bool SetValues(const QString& key, const QList<RawNamedValue>& values) {
        bool all = true;
        for (const RawNamedValue& value : values) {
            all = SetValue(key, value.name, value.value) && all;
        }
        return all;
    }

    // Limits the time that the calls from now on may spend, all together, waiting
    // for other processes that hold the store; nullopt lifts the limit (each call
    // then waits as long as the store's own timeout). A call that runs out fails.
    virtual void BoundWaits(std::optional<std::chrono::milliseconds> total) { (void)total; }

    // How many calls so far failed in the store itself (locked, damaged,
    // unreadable), not for a missing key or value; lets a caller tell "not stored"
    // from "could not be read".
    virtual std::uint64_t FaultCount() const { return 0; }
};
