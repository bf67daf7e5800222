#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The size boxes of the appearance page, in its order.
enum SizeBox : int {
    kTxtHourCircle,
    kTxtMinuteCircle,
    kTxtSecondCircle,
    kTxtClockRadius,
};
inline constexpr int kSizeBoxCount = 4;

// The colour boxes and their "..." buttons (CmdColor 0 to 7), in the page's order.
enum ColorBox : int {
    kTxtAmHourColor,
    kTxtPmHourColor,
    kTxtMinuteColor,
    kTxtSecondColor,
    kTxtTimeColor,
    kTxtDateColor,
    kTxtScaleColor,
    kTxtBackColor,
};
inline constexpr int kColorBoxCount = 8;

// The dialog's pages.
enum ConfigPage : int {
    kPageGeneral,
    kPageAppearance,
    kPageClockManager,
    kPageAlarms,
};
inline constexpr int kConfigPageCount = 4;

inline constexpr int kNoSelection = -1;

// What the general and appearance pages hold: each control's value, as the user
// left it, until ApplyConfig copies it into the record. Lists hold the position of
// their chosen item, kNoSelection for none.
struct ConfigPages {
    int CombOnTop = kNoSelection;
    int CombDisplayScale = kNoSelection;
    int CombAutorun = kNoSelection;
    int CombTimeFormat = kNoSelection;
    int CombDST = kNoSelection;
    int CombDateFormat = kNoSelection;
    int CombTimeZone0 = kNoSelection;

    std::array<QString, kSizeBoxCount> SizeText;
    std::array<QString, kColorBoxCount> ColorText;
    // Each colour box's background, 0x00BBGGRR.
    std::array<std::int32_t, kColorBoxCount> ColorBack{};
    int CombTheme = kNoSelection;

    // The page brought to the front last.
    int PageInFront = kPageGeneral;

    friend bool operator==(const ConfigPages&, const ConfigPages&) = default;
};
