#pragma once

#include <QChar>
#include <cstdint>

#include "config/config_pages.h"

class ConfigHost;

// The settings dialog's rules on its general and appearance pages: filling them
// from the record, applying them to it, the themes, the colour pick's alpha and
// the checks on typed sizes. The dialog's widgets show Pages and hand every user
// action to one of these calls. Every step stands alone; nothing is reported.
class ConfigRules {
  public:
    explicit ConfigRules(ConfigHost& host) : host_(host) {}

    ConfigPages Pages;
    // The alpha the colour pick hands to the opacity dialog and takes back.
    std::uint8_t ChosenAlpha = 255;

    // The pages from the record and TimeZoneIndex, the general page in front. A
    // clock on theme 1 or 2 gets that theme's preset back into the record.
    void FillConfig();
    // The pages into the record, then re-applied and saved. Sizes are not checked
    // here (their boxes were checked when they lost the focus); a number outside
    // 32 bits leaves its field as it was.
    void ApplyConfig();
    // A selection in the theme list, by the user or by the dialog itself.
    void SelectTheme(int ThemeID);

    // Whether a typed character reaches a size box: digits, control keys and the
    // characters from space to "/" do; letters and double-byte characters do not.
    static bool AcceptsSizeKey(char32_t code);
    // A size box that lost the focus: text outside its range becomes the default.
    void CheckSizeBox(SizeBox box);

    // A colour pick from colour box `box`: the colour the dialog starts from (the
    // box's background) and the stored value it edits (the record's, not the text).
    std::int32_t PickStartColor(ColorBox box) const;
    std::int32_t PickCurrentValue(ColorBox box) const;
    // After a colour was chosen: the alpha the opacity dialog starts from, the
    // stored one for the colour shown, 255 for any other.
    void ProposeAlpha(std::int32_t startColor, std::int32_t chosenColor, std::int32_t currentValue);
    // The chosen colour with ChosenAlpha into the box, and the theme "自定义".
    void TakePickedColor(ColorBox box, std::int32_t chosenColor);

    // "恢复默认设置" and "Restore Default Settings": the defaults into the record,
    // the pages filled again, and the clock re-applied and saved at once.
    void RestoreGeneralDefaults();
    void RestoreAppearanceDefaults();

  private:
    void ShowSizesAndColors();

    ConfigHost& host_;
    // What the autorun list showed when the pages were filled.
    std::int32_t filledAutorun_ = -1;
};
