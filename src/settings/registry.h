#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "settings/raw_store.h"

// The seven predefined roots. Only HKEY_CURRENT_USER holds data here; the others
// read empty and refuse writes.
enum class RegRoot : std::uint32_t {
    None = 0,
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    PerformanceData = 0x80000004u,
    CurrentConfig = 0x80000005u,
    DynData = 0x80000006u,
};

struct ParsedRegistryPath {
    RegRoot root = RegRoot::None;
    QString keyPath;  // below the root; empty for the root itself
};

// Text-like values are read into a buffer of this many bytes; longer ones read empty.
inline constexpr qsizetype kRegTextReadLimit = 1024;

// "HKEY_CURRENT_USER\Software\Quorv Clock\System": a root name (any letter case),
// optionally a backslash and the key path below it.
ParsedRegistryPath ParseRegistryPath(const QString& registryPath);

// Reads a number the way a type-4 write takes its text: blanks (space, tab, CR, LF)
// are skipped wherever they stand, then an optional minus sign and the decimal digits
// up to the first other character; no digits gives 0. A number that does not fit in
// 32 bits (signed or unsigned, -2147483648 to 4294967295) gives nullopt; 2147483648
// to 4294967295 give the negative number with the same bits.
std::optional<std::int32_t> ReadRegNumber(QStringView text);

// A value read: empty, a text, or a signed 32-bit number.
class RegValue {
  public:
    RegValue() = default;
    explicit RegValue(QString text) : value_(std::move(text)) {}
    explicit RegValue(std::int32_t number) : value_(number) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsText() const { return std::holds_alternative<QString>(value_); }
    bool IsNumber() const { return std::holds_alternative<std::int32_t>(value_); }

    // As a number: empty is 0; a text is read by the same rule as a type-4 write
    // (ReadRegNumber), a text out of range gives 0.
    std::int32_t AsNumber() const;
    // As a text: empty is the empty text; a number is its decimal text.
    QString AsText() const;

    friend bool operator==(const RegValue&, const RegValue&) = default;

  private:
    std::variant<std::monostate, QString, std::int32_t> value_;
};

// A stored value as ReadRegValue gives it: text-like types (1, 2, 3, 7) of 1 to 1024
// bytes as their UTF-8 text, a REG_DWORD of exactly 4 bytes as its number, anything
// else empty.
// `textLimit` other than the read buffer's: a text read whole up to that many bytes.
RegValue DecodeRegValue(const RawValue& value, qsizetype textLimit = kRegTextReadLimit);

// Why a write did not happen; numbered after the platform's error codes.
enum RegStatus : int {
    RegWritten = 0,
    RegAccessDenied = 5,       // a root other than HKEY_CURRENT_USER
    RegInvalidHandle = 6,      // no root: the root name is not one of the seven
    RegWriteFault = 29,        // the store could not write
    RegInvalidParameter = 87,  // a type other than 1 and 4, or a number out of range
};

// The registry access layer: every rule of the program's registry use, over a raw store.
class Registry {
  public:
    explicit Registry(RawStore& store) : store_(store) {}

    RegValue ReadRegValue(const QString& registryPath, const QString& valueName) const;
    // type 1 (REG_SZ) or 4 (REG_DWORD); returns 0 when written, nonzero otherwise
    // (a RegStatus value).
    int WriteRegValue(const QString& registryPath, const QString& valueName, const QString& value,
                      int type);
    // Several values of one key as one write: all land or none does. Values whose
    // text or type would be refused by WriteRegValue are left out and the rest still
    // written. Returns 0 when every value was written.
    struct ValueWrite {
        QString name;
        QString value;
        int type = REG_SZ;
    };
    int WriteRegValues(const QString& registryPath, const QList<ValueWrite>& writes);
    // A text value read, changed and written back as one transaction, so that a
    // change another process makes at the same time is not lost. `change` gets the
    // text as ReadRegValue would give it (before TrimAtNull) and returns the new
    // text, or nullopt to leave the value as it is (the result is then nonzero).
    int UpdateRegText(const QString& registryPath, const QString& valueName,
                      const std::function<std::optional<QString>(const QString&)>& change);
    // The same two for a text read whole, however long it is stored: the catalogue
    // of clocks, which another tool may have stored past the read buffer, and which
    // must never be rewritten from a text that read empty.
    QString ReadWholeRegText(const QString& registryPath, const QString& valueName) const;
    int UpdateWholeRegText(const QString& registryPath, const QString& valueName,
                           const std::function<std::optional<QString>(const QString&)>& change);
    void DeleteRegValue(const QString& registryPath, const QString& valueName);
    void DeleteRegKey(const QString& parentPath, const QString& keyName);

    RawStore& Store() const { return store_; }

  private:
    int UpdateText(const QString& registryPath, const QString& valueName, qsizetype textLimit,
                   const std::function<std::optional<QString>(const QString&)>& change);

    RawStore& store_;
};
