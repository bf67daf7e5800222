/*
 * Builds the two 9-point fonts of the settings dialogs. Both take their Chinese families from the
 * same lookup of installed fonts, made afresh on each call, so the Qt application object has to
 * exist first.
 */
#include "config/dialog_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr int kPointSize = 9;

QStringList ChineseFamilies() {
    const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    QStringList chosen;
    for (const char* known : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                              "Droid Sans Fallback", "AR PL UMing CN"}) {
        if (installed.contains(QLatin1String(known), Qt::CaseInsensitive)) {
            chosen << QLatin1String(known);
        }
    }
    // Without any of the known names the first reported family has to do; with no such family at
    // all the list stays empty and DialogFont keeps Qt's default.
    if (chosen.isEmpty() && !installed.isEmpty()) {
        chosen << installed.first();
    }
    return chosen;
}

}  // namespace

QFont DialogFont() {
    QFont font;
    const QStringList families = ChineseFamilies();
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    font.setPointSize(kPointSize);
    return font;
}

QFont EditBoxFont() {
    QFont font;
    // Qt tries the families in order, so the Chinese ones serve the characters the Latin ones
    // lack.
    font.setFamilies(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")} +
                     ChineseFamilies());
    font.setPointSize(kPointSize);
    return font;
}
