#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

// The number at the start of a text, as the dialog's boxes are read. Blanks, tabs
// and line feeds are ignored wherever they stand. Either a decimal number (sign,
// digits, point and fraction, exponent) or "&H" and up to eight hexadecimal digits,
// taken as a 32-bit pattern so that a colour's "&H" text reads back as the same
// value. Reading stops at the first character that does not fit; no leading number
// reads as 0. The result is rounded to the nearest whole number, halves to the even
// one. nullopt when that number is outside the signed 32-bit range, or when more
// than eight hexadecimal digits follow "&H".
std::optional<std::int32_t> ReadNumber(QStringView text);
