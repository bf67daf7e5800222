/*
 * Moves settings between the record and Pages and decides what each user action changes.
 * FillConfig reads the record into Pages; ApplyConfig writes them back, then has the host re-apply
 * and save. Typed and picked colours stay in Pages until applied, while a theme's preset goes into
 * the record at once. A colour pick calls PickStartColor and PickCurrentValue, then ProposeAlpha,
 * then TakePickedColor, with ChosenAlpha carrying the opacity between the last two.
 */
#include "config/config_rules.h"

#include <iterator>

#include "config/clock_themes.h"
#include "config/color_conversions.h"
#include "config/config_host.h"
#include "config/config_texts.h"
#include "config/number_reading.h"
#include "settings/clock_settings.h"

namespace {

using SizeField = std::int32_t ClockSettings::*;

// Indexed by SizeBox, as kColorFields is by ColorBox, so each table must keep its enum's order.
constexpr std::array<SizeField, kSizeBoxCount> kSizeFields{
    &ClockSettings::HourCircleWidth, &ClockSettings::MinuteCircleWidth,
    &ClockSettings::SecondCircleWidth, &ClockSettings::ClockRadius};

// Applied in this order: AM/24-hour, PM, minute, second, time, date, scale, background.
constexpr std::array<SizeField, kColorBoxCount> kColorFields{
    &ClockSettings::AM24HourCircleColor, &ClockSettings::PMHourCircleColor,
    &ClockSettings::MinuteCircleColor,   &ClockSettings::SecondCircleColor,
    &ClockSettings::TimeFontColor,       &ClockSettings::DateFontColor,
    &ClockSettings::ClockScaleColor,     &ClockSettings::BackgroundColor};

struct SizeRange {
    std::int32_t Min, Max, Default;
};

SizeRange RangeOf(SizeBox box) {
    if (box == kTxtClockRadius) {
        return {kMinClockRadius, kMaxClockRadius, kDefaultClockRadius};
    }
    return {kMinCircleWidth, kMaxCircleWidth, kDefaultCircleWidth};
}

// A list's selection for a stored value: a value that is no item's position
// leaves the list without one.
template <typename Items>
int Select(std::int32_t value, const Items& items) {
    // With 3 items, 2 stays 2, while 3 and -1 both give kNoSelection.
    return value >= 0 && value < static_cast<std::int32_t>(std::size(items)) ? value : kNoSelection;
}

// A field from a box's text; a number outside 32 bits leaves it unchanged.
void TakeNumber(std::int32_t& field, const QString& text) {
    if (const std::optional<std::int32_t> number = ReadNumber(text)) {
        field = *number;
    }
}

}  // namespace

// Reads the record, so sizes and colours typed but not yet applied are overwritten.
void ConfigRules::ShowSizesAndColors() {
    const ClockSettings& s = host_.Settings();
    for (int i = 0; i < kSizeBoxCount; ++i) {
        Pages.SizeText[i] = QString::number(s.*kSizeFields[i]);
    }
    for (int i = 0; i < kColorBoxCount; ++i) {
        Pages.ColorText[i] = ArgbText(s.*kColorFields[i]);
        Pages.ColorBack[i] = ColorTransfer(s.*kColorFields[i]);
    }
}

void ConfigRules::FillConfig() {
    const ClockSettings& s = host_.Settings();
    Pages.PageInFront = kPageGeneral;
    ShowSizesAndColors();
    Pages.CombTheme = kNoSelection;
    // A stored theme outside the list is not passed on, as its preset would still reset the sizes.
    // For the custom theme SelectTheme shows nothing, which is why the boxes are filled
    // beforehand.
    if (Select(s.ClockTheme, ConfigTexts::kThemeItems) != kNoSelection) {
        SelectTheme(s.ClockTheme);
    }
    Pages.CombTimeFormat = Select(s.TimeFormat, ConfigTexts::kTimeFormatItems);
    Pages.CombDateFormat = Select(s.DateFormat, ConfigTexts::kDateFormatItems);
    Pages.CombDisplayScale = Select(s.DisplayScale, ConfigTexts::kDisplayScaleItems);
    Pages.CombOnTop = Select(s.AlwaysOnTop, ConfigTexts::kOnTopItems);
    // Taken from the actual autostart entry, not from the record's Autorun, which may differ from
    // it.
    Pages.CombAutorun = Select(host_.AutorunState(), ConfigTexts::kAutorunItems);
    filledAutorun_ = Pages.CombAutorun;
    Pages.CombTimeZone0 =
        IsTimeZoneRow(host_.TimeZoneIndex()) ? host_.TimeZoneIndex() : kNoSelection;
    Pages.CombDST = Select(s.TimeStandard, ConfigTexts::kDstItems);
}

void ConfigRules::ApplyConfig() {
    ClockSettings& s = host_.Settings();
    // A list without a selection writes kNoSelection, -1, into its field.
    s.TimeFormat = Pages.CombTimeFormat;
    s.DateFormat = Pages.CombDateFormat;
    s.AlwaysOnTop = Pages.CombOnTop;
    s.DisplayScale = Pages.CombDisplayScale;
    s.Autorun = Pages.CombAutorun;
    s.TimeStandard = Pages.CombDST;
    host_.TimeZoneIndex() = Pages.CombTimeZone0;
    host_.StoreTimeZoneIndex();
    // Without a valid row the previous bias stays, and the table is not indexed.
    if (IsTimeZoneRow(host_.TimeZoneIndex())) {
        s.ZoneBiasMinutes = host_.ZoneTable()[host_.TimeZoneIndex()].Minutes;
    }
    for (int i = 0; i < kColorBoxCount; ++i) {
        // The text is the source rather than ColorBack, which has no alpha.
        TakeNumber(s.*kColorFields[i], Pages.ColorText[i]);
    }
    s.ClockTheme = Pages.CombTheme;
    for (int i = 0; i < kSizeBoxCount; ++i) {
        TakeNumber(s.*kSizeFields[i], Pages.SizeText[i]);
    }
    host_.ReapplySettings();
    // Compared with the value last filled or applied, so only a new choice counts as the user's.
    // Going from 1 to 0 passes true on the first apply and false on a second.
    host_.UpdateAutorun(Pages.CombAutorun != filledAutorun_);
    filledAutorun_ = Pages.CombAutorun;
    host_.SaveSettings();
}

void ConfigRules::SelectTheme(int ThemeID) {
    Pages.CombTheme = ThemeID;
    // The boxes must stay as they are here: TakePickedColor ends with this call, and showing the
    // record again would wipe out the colour just picked.
    if (ThemeID == kThemeCustom) {
        return;
    }
    ApplyThemePreset(host_.Settings(), ThemeID);
    ShowSizesAndColors();
}

bool ConfigRules::AcceptsSizeKey(char32_t code) {
    // ":" (58) and "A" (65) are refused, but "-" (45) passes, so the text still needs
    // CheckSizeBox.
    return code <= U'9';
}

void ConfigRules::CheckSizeBox(SizeBox box) {
    const SizeRange range = RangeOf(box);
    const std::optional<std::int32_t> number = ReadNumber(Pages.SizeText[box]);
    // Both limits are accepted. Unreadable text is treated like a number out of range.
    if (!number || *number < range.Min || *number > range.Max) {
        Pages.SizeText[box] = QString::number(range.Default);
    }
}

std::int32_t ConfigRules::PickStartColor(ColorBox box) const {
    return Pages.ColorBack[box];
}

std::int32_t ConfigRules::PickCurrentValue(ColorBox box) const {
    return host_.Settings().*kColorFields[box];
}

void ConfigRules::ProposeAlpha(std::int32_t startColor, std::int32_t chosenColor,
                               std::int32_t currentValue) {
    // For a stored 0x7700B0E4 the box shows 0x00E4B000; choosing that colour again keeps alpha
    // 0x77 (119), and another one starts at 255.
    ChosenAlpha = chosenColor == startColor ? AlphaOf(currentValue) : 255;
}

void ConfigRules::TakePickedColor(ColorBox box, std::int32_t chosenColor) {
    Pages.ColorText[box] = ArgbText(MakeArgb(chosenColor, ChosenAlpha));
    Pages.ColorBack[box] = chosenColor;
    SelectTheme(kThemeCustom);
}

void ConfigRules::RestoreGeneralDefaults() {
    ResetSettings(host_.Settings(), false);
    FillConfig();
    host_.ReapplySettings();
    // The user asked for the defaults, autostart on among them.
    host_.UpdateAutorun(true);
    // Read again because FillConfig ran before the entry was written and may show the old state.
    Pages.CombAutorun = Select(host_.AutorunState(), ConfigTexts::kAutorunItems);
    filledAutorun_ = Pages.CombAutorun;
    host_.SaveSettings();
}

void ConfigRules::RestoreAppearanceDefaults() {
    ResetSettings(host_.Settings(), true);
    // Refills both pages, so unapplied choices on the general page are lost too, and that page
    // comes to the front.
    FillConfig();
    host_.ReapplySettings();
    host_.SaveSettings();
}
