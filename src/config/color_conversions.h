#pragma once

#include <QString>
#include <cstdint>

// Colours in the record are ARGB (alpha in the top byte). The colour boxes and the
// colour dialog speak the platform's red-low order, 0x00BBGGRR, without alpha.

// The preview colour of an ARGB value: red into the low byte, blue into the third.
std::int32_t ColorTransfer(std::int32_t inColor);
// An ARGB value from a dialog colour (0x00BBGGRR) and an alpha byte.
std::int32_t MakeArgb(std::int32_t dialogColor, std::uint8_t alpha);
std::uint8_t AlphaOf(std::int32_t argb);
// "&H" and the 32 bits in upper-case hexadecimal without leading zeros.
QString ArgbText(std::int32_t argb);
