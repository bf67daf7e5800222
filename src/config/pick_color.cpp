/*
 * Converts between QColor and packed dialog colours, and runs the choice of a colour followed by
 * its alpha, which travels only through the rules' ChosenAlpha while the colour is returned.
 */
#include "config/pick_color.h"

#include <QColorDialog>

#include "config/config_rules.h"
#include "config/opacity_dialog.h"

namespace {

constexpr int kCustomSlots = 16;

}  // namespace

QColor FromDialogColor(std::int32_t color) {
    const auto bits = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

std::int32_t ToDialogColor(const QColor& color) {
    // Red 255, green 128, blue 0 packs to 0x000080FF. The top byte stays 0, so no colour can equal
    // the -1 PickColor gives on cancel.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                     (static_cast<std::uint32_t>(color.green()) << 8) |
                                     (static_cast<std::uint32_t>(color.blue()) << 16));
}

std::int32_t PickColor(QWidget* owner, std::int32_t initialColor, std::int32_t currentValue,
                       ConfigRules& rules, bool topmost) {
    QColorDialog::setCustomColor(0, FromDialogColor(initialColor));
    for (int i = 1; i < kCustomSlots; ++i) {
        QColorDialog::setCustomColor(i, Qt::black);
    }
    QColorDialog dialog(FromDialogColor(initialColor), owner);
    // Qt's own dialog, the same on every desktop; the alpha has a dialog of its own.
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (topmost) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return -1;
    }
    const std::int32_t chosen = ToDialogColor(dialog.selectedColor());
    rules.ProposeAlpha(initialColor, chosen, currentValue);
    // The dialog holds ChosenAlpha by reference and reads its starting value here, so ProposeAlpha
    // has to run first. Closing the box keeps that value, so the result of exec is not needed.
    OpacityDialog alpha(rules.ChosenAlpha, topmost, owner);
    alpha.exec();
    return chosen;
}
