/*
 * Converts colours between the record's ARGB and the dialog's red-low order by moving bytes in
 * unsigned form.
 */
#include "config/color_conversions.h"

namespace {

// An alpha of 0x80 or more makes the signed value negative; unsigned, it shifts in zeros and
// prints without a minus sign.
std::uint32_t Bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// Swaps the low and the third byte and drops the top one.
std::uint32_t SwapRedBlue(std::uint32_t value) {
    // 0xFF0099FF becomes 0x00FF9900.
    return ((value >> 16) & 0xFFu) | (value & 0xFF00u) | ((value & 0xFFu) << 16);
}

}  // namespace

std::int32_t ColorTransfer(std::int32_t inColor) {
    return static_cast<std::int32_t>(SwapRedBlue(Bits(inColor)));
}

std::int32_t MakeArgb(std::int32_t dialogColor, std::uint8_t alpha) {
    return static_cast<std::int32_t>((std::uint32_t{alpha} << 24) | SwapRedBlue(Bits(dialogColor)));
}

std::uint8_t AlphaOf(std::int32_t argb) {
    return static_cast<std::uint8_t>(Bits(argb) >> 24);
}

QString ArgbText(std::int32_t argb) {
    return QStringLiteral("&H") + QString::number(Bits(argb), 16).toUpper();
}
