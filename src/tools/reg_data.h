#pragma once

#include <QString>
#include <optional>

#include "settings/raw_store.h"
#include "settings/registry.h"

// How quorv-reg turns /t and /d into stored values and shows values read back.
//
// Texts use two escapes, so that values other programs store (a terminating NUL,
// several strings) can be planted and seen: "\0" is a NUL character and "\\" one
// backslash; any other backslash stands for itself, so paths need no doubling.

// The type of a /t name (any letter case); nullopt for a type the tool does not write.
std::optional<std::uint32_t> RegTypeFromName(const QString& name);
// "REG_SZ", …; other type numbers as "REG_TYPE_<n>".
QString RegTypeName(std::uint32_t type);

// The text with the escapes undone.
QString UnescapeRegText(const QString& text);
// The text with NUL characters escaped, and backslashes where they would read as one.
QString EscapeRegText(const QString& text);

struct RegDataResult {
    std::optional<RawValue> value;
    QString error;  // why /d does not fit the type, when value is empty
};

// /d for the type: texts as UTF-8 without an added NUL; REG_MULTI_SZ strings
// separated by \0, each stored with its NUL and one more NUL after the last;
// REG_BINARY as pairs of hexadecimal digits; REG_DWORD as a decimal number from
// -2147483648 to 4294967295 or 0x with one to eight hexadecimal digits, nothing else.
RegDataResult EncodeRegData(std::uint32_t type, const QString& data);

// The data column of a query line: what the registry layer reads (`read`), shown by
// the stored type; REG_BINARY and unknown types as the stored bytes in hexadecimal.
QString FormatRegData(const RawValue& stored, const RegValue& read);
