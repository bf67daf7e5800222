/*
 * Converts between the command line's texts and the bytes in the store. For writing,
 * RegTypeFromName picks the type and EncodeRegData checks /d and builds the bytes, undoing the
 * escapes first for the text types. For showing, RegTypeName and FormatRegData go the other way
 * and put the escapes back. Both directions share the table kTypes; nothing here touches the
 * store.
 */
#include "tools/reg_data.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

struct TypeName {
    std::uint32_t type;
    const char* name;
    // False for types that can be named in a query's output but not given with /t.
    bool writable;
};

constexpr std::array<TypeName, 7> kTypes{{
    {REG_NONE, "REG_NONE", false},
    {REG_SZ, "REG_SZ", true},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ", true},
    {REG_BINARY, "REG_BINARY", true},
    {REG_DWORD, "REG_DWORD", true},
    {REG_MULTI_SZ, "REG_MULTI_SZ", true},
    {11, "REG_QWORD", false},
}};

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::optional<std::uint32_t> ParseDword(const QString& data) {
    bool ok = false;
    if (data.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(2);
        // Eight digits are the most that fit in 32 bits. The digit test also stops a second
        // prefix, as in 0x0x10, which toUInt would accept in base 16.
        if (digits.isEmpty() || digits.size() > 8 ||
            !std::all_of(digits.begin(), digits.end(), IsHexDigit)) {
            return std::nullopt;
        }
        const std::uint32_t value = digits.toUInt(&ok, 16);
        return ok ? std::optional(value) : std::nullopt;
    }
    // Digits only, with one optional minus sign: toLongLong alone would take blanks
    // and a plus sign.
    const QStringView digits = data.startsWith(u'-') ? QStringView(data).mid(1) : data;
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit parse below. Longer
    // input is refused even if it is padded with zeros.
    if (digits.isEmpty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const qlonglong value = data.toLongLong(&ok);
    if (!ok || value < -2147483648ll || value > 4294967295ll) {
        return std::nullopt;
    }
    // Negative numbers wrap to their 32-bit pattern: -1 is stored as 0xffffffff.
    return static_cast<std::uint32_t>(value);
}

// Takes text with the escapes already undone. "a\0b" gives the bytes 61 00 62 00 00; a failure is
// reported by setting `error`.
RawValue MultiText(const QString& text, QString& error) {
    QStringList strings = text.split(QChar(u'\0'));
    // A closing \0 ends the last string; it does not start an empty one.
    if (strings.size() > 1 && strings.last().isEmpty()) {
        strings.removeLast();
    }
    // Empty text splits into one empty string, and so does a lone \0 after the step above. Both
    // mean an empty list, stored as a single NUL.
    if (strings == QStringList{QString()}) {
        strings.clear();
    }
    QByteArray data;
    for (const QString& s : strings) {
        // An empty string would put two NULs in a row, which marks the end of the list, so the
        // strings after it would be lost.
        if (s.isEmpty()) {
            error = QStringLiteral("REG_MULTI_SZ cannot hold an empty string (\\0\\0)");
            return {};
        }
        data += s.toUtf8() + '\0';
    }
    data += '\0';
    return {REG_MULTI_SZ, data};
}

}  // namespace

std::optional<std::uint32_t> RegTypeFromName(const QString& name) {
    for (const TypeName& t : kTypes) {
        if (t.writable && name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            return t.type;
        }
    }
    return std::nullopt;
}

QString RegTypeName(std::uint32_t type) {
    for (const TypeName& t : kTypes) {
        if (t.type == type) {
            return QLatin1String(t.name);
        }
    }
    return QStringLiteral("REG_TYPE_%1").arg(type);
}

QString UnescapeRegText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // At the end of the text this is a NUL character, which matches neither escape, so a final
        // backslash stays as it is.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] == u'\\' && next == u'0') {
            out += QChar(u'\0');
            ++i;
        } else if (text[i] == u'\\' && next == u'\\') {
            out += u'\\';
            // Skips the second character of the pair, so that it cannot begin another escape: \\0
            // becomes a backslash and the digit 0, not a NUL.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString EscapeRegText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar(u'x');
        if (text[i] == u'\0') {
            out += QLatin1String("\\0");
        } else if (text[i] == u'\\' && (next == u'0' || next == u'\\' || next == u'\0')) {
            // Shown as typed: a lone backslash here would merge with what follows.
            out += QLatin1String("\\\\");
        } else {
            out += text[i];
        }
    }
    return out;
}

// Sets either the value or the error. Empty data is accepted for the types other than REG_DWORD.
RegDataResult EncodeRegData(std::uint32_t type, const QString& data) {
    RegDataResult result;
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            result.value = RawValue{type, UnescapeRegText(data).toUtf8()};
            break;
        case REG_MULTI_SZ: {
            RawValue value = MultiText(UnescapeRegText(data), result.error);
            if (result.error.isEmpty()) {
                result.value = value;
            }
            break;
        }
        case REG_BINARY:
            // The check has to come first, because fromHex skips characters that are not
            // hexadecimal digits instead of failing.
            if (data.size() % 2 != 0 || !std::all_of(data.begin(), data.end(), IsHexDigit)) {
                result.error = QStringLiteral(
                                   "Invalid REG_BINARY data \"%1\": give two hexadecimal "
                                   "digits per byte")
                                   .arg(data);
            } else {
                result.value = RawValue{REG_BINARY, QByteArray::fromHex(data.toLatin1())};
            }
            break;
        case REG_DWORD:
            if (const std::optional<std::uint32_t> number = ParseDword(data)) {
                QByteArray bytes(4, '\0');
                // Stored with the low byte first whatever the machine's byte order: 300 becomes 2C
                // 01 00 00.
                qToLittleEndian(*number, bytes.data());
                result.value = RawValue{REG_DWORD, bytes};
            } else {
                result.error = QStringLiteral(
                                   "Invalid REG_DWORD data \"%1\": give a decimal number "
                                   "from -2147483648 to 4294967295, or 0x and up to 8 "
                                   "hexadecimal digits")
                                   .arg(data);
            }
            break;
        default:
            result.error = QStringLiteral("Invalid type %1").arg(type);
    }
    return result;
}

QString FormatRegData(const RawValue& stored, const RegValue& read) {
    const auto unreadable = [&] {
        return QStringLiteral("(not readable as this type: %1 bytes)").arg(stored.data.size());
    };
    switch (stored.type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ:
            // Bytes are stored but the registry layer made nothing of them, so their count is
            // shown instead of a blank that would look like an empty text.
            if (read.IsEmpty() && !stored.data.isEmpty()) {
                return unreadable();
            }
            return EscapeRegText(read.AsText());
        case REG_DWORD:
            if (!read.IsNumber()) {
                return unreadable();
            }
            // The cast shows a negative number as its 32 bits, -1 as 0xffffffff.
            return QStringLiteral("0x%1").arg(static_cast<std::uint32_t>(read.AsNumber()), 0, 16);
        default:
            return QString::fromLatin1(stored.data.toHex().toUpper());
    }
}
