#pragma once

#include <cstdint>

// The per-clock settings record. Fields in their stored order; colours are ARGB
// with alpha in the top byte, held as the same 32 bits in a signed integer.
struct ClockSettings {
    std::int32_t ClockRadius = 0;
    std::int32_t HourCircleWidth = 0;
    std::int32_t MinuteCircleWidth = 0;
    std::int32_t SecondCircleWidth = 0;
    std::int32_t AM24HourCircleColor = 0;
    std::int32_t PMHourCircleColor = 0;
    std::int32_t MinuteCircleColor = 0;
    std::int32_t SecondCircleColor = 0;
    std::int32_t TimeFontColor = 0;
    std::int32_t DateFontColor = 0;
    std::int32_t ClockScaleColor = 0;
    std::int32_t ClockTheme = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t MonitorID = 0;
    std::int32_t BackgroundOpacity = 0;
    std::int32_t BackgroundColor = 0;
    std::int32_t AlwaysOnTop = 0;
    std::int32_t DisplayScale = 0;
    std::int32_t TimeFormat = 0;
    std::int32_t DateFormat = 0;
    std::int32_t ZoneBiasMinutes = 0;
    std::int32_t TimeStandard = 0;
    std::int32_t Autorun = 0;

    friend bool operator==(const ClockSettings&, const ClockSettings&) = default;
};

// ARGB as the record holds it, from an unsigned literal such as 0xFFDB5C1C.
constexpr std::int32_t Argb(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}
