#pragma once

#include <QColor>
#include <cstdint>

class ConfigRules;
class QWidget;

// The colour dialog's colours in the platform's red-low order, 0x00BBGGRR.
QColor FromDialogColor(std::int32_t color);
std::int32_t ToDialogColor(const QColor& color);

// The colour dialog, starting from `initialColor` with the full choice open and
// the initial colour in the first custom slot, then the opacity dialog for the
// chosen colour. Gives the chosen colour, or -1 when the colour dialog was
// cancelled; the alpha is left in the rules' ChosenAlpha.
std::int32_t PickColor(QWidget* owner, std::int32_t initialColor, std::int32_t currentValue,
                       ConfigRules& rules, bool topmost);
