#include "settings/registry.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

struct RootName {
    const char* name;
    RegRoot root;
};

constexpr std::array<RootName, 7> kRoots{{
    {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", RegRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", RegRoot::LocalMachine},
    {"HKEY_USERS", RegRoot::Users},
    {"HKEY_PERFORMANCE_DATA", RegRoot::PerformanceData},
    {"HKEY_CURRENT_CONFIG", RegRoot::CurrentConfig},
    {"HKEY_DYN_DATA", RegRoot::DynData},
}};

// Text-like values are read into a buffer of this many bytes; longer ones read empty.
constexpr qsizetype kTextReadLimit = 1024;

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

RegValue DecodeText(const QByteArray& data) {
    if (data.isEmpty() || data.size() > kTextReadLimit) {
        return {};
    }
    // Exactly the stored bytes: a text stored with its terminating NUL keeps one NUL,
    // and a multi-byte character never gains NULs from the unused part of the buffer.
    return RegValue(QString::fromUtf8(data));
}

QString JoinKeyPath(const QString& parent, const QString& name) {
    return parent.isEmpty() ? name : parent + u'\\' + name;
}

}  // namespace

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
    if (negative) {
        if (magnitude > 0x80000000ll) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(-magnitude);
    }
    if (magnitude > 0xFFFFFFFFll) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
}

RegValue DecodeRegValue(const RawValue& value) {
    switch (value.type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_BINARY:
        case REG_MULTI_SZ:
            return DecodeText(value.data);
        case REG_DWORD:
            // A DWORD of another size is malformed; it reads as missing rather than as
            // some of its bytes.
            if (value.data.size() != 4) {
                return {};
            }
            return RegValue(qFromLittleEndian<std::int32_t>(value.data.constData()));
        default:
            return {};
    }
}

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

int Registry::WriteRegValue(const QString& registryPath, const QString& valueName,
                            const QString& value, int type) {
    const ParsedRegistryPath path = ParseRegistryPath(registryPath);
    if (path.root == RegRoot::None) {
        return RegInvalidHandle;
    }
    if (path.root != RegRoot::CurrentUser) {
        return RegAccessDenied;
    }
    RawValue raw;
    if (type == REG_SZ) {
        raw.type = REG_SZ;
        raw.data = value.toUtf8();
    } else if (type == REG_DWORD) {
        // Out of range is refused rather than stored cut to 32 bits.
        const std::optional<std::int32_t> number = ReadRegNumber(value);
        if (!number) {
            return RegInvalidParameter;
        }
        raw.type = REG_DWORD;
        raw.data.resize(4);
        qToLittleEndian(*number, raw.data.data());
    } else {
        return RegInvalidParameter;
    }
    return store_.SetValue(path.keyPath, valueName, raw) ? RegWritten : RegWriteFault;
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
    store_.DeleteKey(JoinKeyPath(path.keyPath, keyName));
}
