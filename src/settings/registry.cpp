/*
 * Turns registry-style paths and typed values into calls on a raw byte store, and back. Each
 * operation first splits its path into root and key, and goes on only for HKEY_CURRENT_USER: reads
 * then give an empty result, writes a status code, and deletes do nothing. Reads pass the stored
 * bytes through DecodeRegValue; plain writes pass their text through EncodeValue. The two text
 * updates share UpdateText, which decodes, changes and stores inside one store transaction.
 * Nothing is cached here, so each read asks the store again.
 */
#include "settings/registry.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

struct RootName {
    const char* name;
    RegRoot root;
};

// Spelled in upper case because ParseRegistryPath upper-cases the typed root before an exact
// comparison; a lower-case entry would never match.
constexpr std::array<RootName, 7> kRoots{{
    {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", RegRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", RegRoot::LocalMachine},
    {"HKEY_USERS", RegRoot::Users},
    {"HKEY_PERFORMANCE_DATA", RegRoot::PerformanceData},
    {"HKEY_CURRENT_CONFIG", RegRoot::CurrentConfig},
    {"HKEY_DYN_DATA", RegRoot::DynData},
}};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The limit counts bytes, not characters, and is inclusive: with 1024, a text of 1024 bytes is
// read and one of 1025 is empty. 342 characters of three bytes each make 1026 bytes and so read
// empty.
RegValue DecodeText(const QByteArray& data, qsizetype limit) {
    if (data.isEmpty() || data.size() > limit) {
        return {};
    }
    // Exactly the stored bytes: a text stored with its terminating NUL keeps one NUL,
    // and a multi-byte character never gains NULs from the unused part of the buffer.
    return RegValue(QString::fromUtf8(data));
}

// Under the root itself the parent is empty, and the name must then stand alone, without a leading
// backslash.
QString JoinKeyPath(const QString& parent, const QString& name) {
    return parent.isEmpty() ? name : parent + u'\\' + name;
}

}  // namespace

// Splits at the first backslash only: "hkey_current_user\Software\X" gives CurrentUser and
// "Software\X". An unknown root name leaves root at None while keyPath is still filled, so callers
// must check root before using the path.
ParsedRegistryPath ParseRegistryPath(const QString& registryPath) {
    ParsedRegistryPath parsed;
    const qsizetype slash = registryPath.indexOf(u'\\');
    const QString rootName = (slash < 0 ? registryPath : registryPath.left(slash)).toUpper();
    if (slash >= 0) {
        parsed.keyPath = registryPath.mid(slash + 1);
    }
    for (const RootName& root : kRoots) {
        if (rootName == QLatin1String(root.name)) {
            parsed.root = root.root;
            break;
        }
    }
    return parsed;
}

std::optional<std::int32_t> ReadRegNumber(QStringView text) {
    bool negative = false;
    bool signAllowed = true;
    bool anyDigit = false;
    std::int64_t magnitude = 0;
    // Past this the number fits in 32 bits neither way; stop growing so long runs of
    // digits cannot overflow the accumulator.
    constexpr std::int64_t kLimit = 0xFFFFFFFFll + 1;
    // Blanks are skipped even between digits, so "- 1 2" gives -12. A minus sign counts only once
    // and before the first digit: "5-3" stops at 5, and "--5" stops before any digit and gives 0.
    for (const QChar c : text) {
        if (IsBlank(c)) {
            continue;
        }
        if (c == u'-' && signAllowed) {
            negative = true;
            signAllowed = false;
            continue;
        }
        if (c < u'0' || c > u'9') {
            break;
        }
        signAllowed = false;
        anyDigit = true;
        magnitude = std::min(magnitude * 10 + (c.unicode() - u'0'), kLimit);
    }
    if (!anyDigit) {
        return 0;
    }
    // The negative side reaches one further than the positive signed range: a magnitude of
    // 2147483648 is still accepted and gives -2147483648.
    if (negative) {
        if (magnitude > 0x80000000ll) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(-magnitude);
    }
    if (magnitude > 0xFFFFFFFFll) {
        return std::nullopt;
    }
    // Goes through the unsigned type to keep the bits: 4294967295 becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
}

RegValue DecodeRegValue(const RawValue& value, qsizetype textLimit) {
    switch (value.type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_BINARY:
        case REG_MULTI_SZ:
            return DecodeText(value.data, textLimit);
        case REG_DWORD: {
            // Read into a 4-byte number that starts out 0: 1 to 3 stored bytes give
            // the number they hold, more than 4 do not fit and read empty.
            if (value.data.isEmpty() || value.data.size() > 4) {
                return {};
            }
            char bytes[4] = {0, 0, 0, 0};
            // The bytes fill the low end first, so the two stored bytes 2C 01 give 300 whatever
            // the byte order of the machine.
            std::copy(value.data.cbegin(), value.data.cend(), bytes);
            return RegValue(qFromLittleEndian<std::int32_t>(bytes));
        }
        default:
            return {};
    }
}

// A result of 0 may also stand for a missing value or a text without digits; a caller that must
// tell these apart asks IsEmpty or IsText.
std::int32_t RegValue::AsNumber() const {
    if (const auto* number = std::get_if<std::int32_t>(&value_)) {
        return *number;
    }
    if (const auto* text = std::get_if<QString>(&value_)) {
        return ReadRegNumber(*text).value_or(0);
    }
    return 0;
}

QString RegValue::AsText() const {
    if (const auto* number = std::get_if<std::int32_t>(&value_)) {
        return QString::number(*number);
    }
    if (const auto* text = std::get_if<QString>(&value_)) {
        return *text;
    }
    return {};
}

RegValue Registry::ReadRegValue(const QString& registryPath, const QString& valueName) const {
    const ParsedRegistryPath path = ParseRegistryPath(registryPath);
    if (path.root != RegRoot::CurrentUser) {
        return {};
    }
    const std::optional<RawValue> value = store_.GetValue(path.keyPath, valueName);
    if (!value) {
        return {};
    }
    return DecodeRegValue(*value);
}

namespace {

// RegWritten is 0, so callers can test the result directly: nonzero is the status to return, zero
// lets the write go on.
int WritableRoot(const ParsedRegistryPath& path) {
    if (path.root == RegRoot::None) {
        return RegInvalidHandle;
    }
    return path.root == RegRoot::CurrentUser ? RegWritten : RegAccessDenied;
}

// Texts are stored as UTF-8 with no terminating NUL added. A number text without digits is not
// refused but stored as 0; nullopt is left for other types and for numbers out of range.
std::optional<RawValue> EncodeValue(const QString& value, int type) {
    RawValue raw;
    if (type == REG_SZ) {
        raw.type = REG_SZ;
        raw.data = value.toUtf8();
        return raw;
    }
    if (type != REG_DWORD) {
        return std::nullopt;
    }
    // Out of range is refused rather than stored cut to 32 bits.
    const std::optional<std::int32_t> number = ReadRegNumber(value);
    if (!number) {
        return std::nullopt;
    }
    raw.type = REG_DWORD;
    raw.data.resize(4);
    qToLittleEndian(*number, raw.data.data());
    return raw;
}

}  // namespace

int Registry::WriteRegValue(const QString& registryPath, const QString& valueName,
                            const QString& value, int type) {
    const ParsedRegistryPath path = ParseRegistryPath(registryPath);
    if (const int refused = WritableRoot(path)) {
        return refused;
    }
    const std::optional<RawValue> raw = EncodeValue(value, type);
    if (!raw) {
        return RegInvalidParameter;
    }
    return store_.SetValue(path.keyPath, valueName, *raw) ? RegWritten : RegWriteFault;
}

int Registry::WriteRegValues(const QString& registryPath, const QList<ValueWrite>& writes) {
    const ParsedRegistryPath path = ParseRegistryPath(registryPath);
    if (const int refused = WritableRoot(path)) {
        return refused;
    }
    QList<RawNamedValue> values;
    for (const ValueWrite& write : writes) {
        if (const std::optional<RawValue> raw = EncodeValue(write.value, write.type)) {
            values.append({write.name, *raw});
        }
    }
    // A store failure is reported ahead of left-out values. RegInvalidParameter from here
    // therefore means that the remaining values were written, unlike in WriteRegValue, where
    // nothing was.
    if (!store_.SetValues(path.keyPath, values)) {
        return RegWriteFault;
    }
    return values.size() == writes.size() ? RegWritten : RegInvalidParameter;
}

int Registry::UpdateRegText(const QString& registryPath, const QString& valueName,
                            const std::function<std::optional<QString>(const QString&)>& change) {
    return UpdateText(registryPath, valueName, kRegTextReadLimit, change);
}

QString Registry::ReadWholeRegText(const QString& registryPath, const QString& valueName) const {
    const ParsedRegistryPath path = ParseRegistryPath(registryPath);
    if (path.root != RegRoot::CurrentUser) {
        return {};
    }
    const std::optional<RawValue> value = store_.GetValue(path.keyPath, valueName);
    // Passing the value's own size as the limit means that no text is too long for it.
    return value ? DecodeRegValue(*value, value->data.size()).AsText() : QString();
}

int Registry::UpdateWholeRegText(
    const QString& registryPath, const QString& valueName,
    const std::function<std::optional<QString>(const QString&)>& change) {
    // The -1 stands for "no limit": the stored size is known only inside the transaction, where
    // UpdateText puts it in.
    return UpdateText(registryPath, valueName, -1, change);
}

int Registry::UpdateText(const QString& registryPath, const QString& valueName, qsizetype textLimit,
                         const std::function<std::optional<QString>(const QString&)>& change) {
    const ParsedRegistryPath path = ParseRegistryPath(registryPath);
    if (const int refused = WritableRoot(path)) {
        return refused;
    }
    bool changed = false;
    const bool ok = store_.UpdateValue(
        path.keyPath, valueName,
        [&](const std::optional<RawValue>& current) -> std::optional<RawValue> {
            const QString text =
                current ? DecodeRegValue(*current, textLimit < 0 ? current->data.size() : textLimit)
                              .AsText()
                        : QString();
            // A missing value and a text over the limit both arrive here as an empty text, so a
            // change that builds on long texts belongs in UpdateWholeRegText.
            const std::optional<QString> next = change(text);
            if (!next) {
                // Handing back the current value keeps its bytes and type, and keeps a missing
                // value missing.
                return current;
            }
            changed = true;
            // The result is stored as REG_SZ whatever the type was before: a REG_DWORD of 5
            // reaches `change` as "5" and comes back as text.
            return RawValue{REG_SZ, next->toUtf8()};
        });
    // The store also succeeds when `change` declined, so `changed` is needed to report that as
    // nonzero.
    return ok && changed ? RegWritten : RegWriteFault;
}

void Registry::DeleteRegValue(const QString& registryPath, const QString& valueName) {
    const ParsedRegistryPath path = ParseRegistryPath(registryPath);
    if (path.root != RegRoot::CurrentUser) {
        return;
    }
    store_.DeleteValue(path.keyPath, valueName);
}

void Registry::DeleteRegKey(const QString& parentPath, const QString& keyName) {
    const ParsedRegistryPath path = ParseRegistryPath(parentPath);
    // An empty name would name the parent itself; only keys below it are deleted.
    if (path.root != RegRoot::CurrentUser || keyName.isEmpty()) {
        return;
    }
    // The store refuses a key that still has subkeys and the refusal is not passed on, so callers
    // delete the deepest keys first.
    store_.DeleteKey(JoinKeyPath(path.keyPath, keyName));
}
