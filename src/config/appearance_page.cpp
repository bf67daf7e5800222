/*
 * Lays out the appearance page in one column of rows: size boxes, colour boxes with a button each,
 * then the theme list. One running top position passes through both loops, so an added row pushes
 * the later ones down. The returned struct holds plain pointers; the widgets belong to their Qt
 * parents.
 */
#include "config/appearance_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "config/dialog_font.h"
#include "config/page_controls.h"

namespace {

constexpr int kLabelLeft = 30;
constexpr int kBoxLeft = 210;
constexpr int kFirstRow = 26;
// Row n, counted from 0, starts at 26 + 30 * n, so the third is at 86.
constexpr int kRowPitch = 30;

QLineEdit* Box(QWidget& parent, int top) {
    auto* box = new QLineEdit(&parent);
    box->setGeometry(kBoxLeft, top, 120, 23);
    box->setFont(EditBoxFont());
    return box;
}

}  // namespace

AppearancePage BuildAppearancePage(QWidget& page) {
    namespace T = ConfigTexts;
    QWidget& group = *PageGroup(page, T::kAppearanceGroup);
    AppearancePage a;
    int top = kFirstRow;
    for (int i = 0; i < kSizeBoxCount; ++i, top += kRowPitch) {
        PageLabel(group, T::kSizeLabels[i], kLabelLeft, top + 1);
        QLineEdit* box = Box(group, top);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(i == kTxtClockRadius ? 3 : 2);
        // Typed characters are filtered one by one; input methods would bypass that.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        a.SizeBoxes[i] = box;
    }
    for (int i = 0; i < kColorBoxCount; ++i, top += kRowPitch) {
        PageLabel(group, T::kColorLabels[i], kLabelLeft, top + 1);
        a.ColorBoxes[i] = Box(group, top);
        a.CmdColor[i] = new QPushButton(T::ToQString(T::kColorButton), &group);
        // Lies over the right end of its box, 308 to 329 inside 210 to 330; made after the box, it
        // stays on top.
        a.CmdColor[i]->setGeometry(308, top + 1, 21, 21);
    }
    // A copy of the box's own palette, so that only the text colour changes.
    QPalette red = a.ColorBoxes[kTxtBackColor]->palette();
    red.setColor(QPalette::Text, Qt::red);
    a.ColorBoxes[kTxtBackColor]->setPalette(red);
    PageLabel(group, T::kThemeLabel, kLabelLeft, top);
    a.CombTheme = PageList(group, T::kThemeItems, kBoxLeft, top);
    // Below the page's visible area, as it always was; it keeps its action.
    a.CmdReset = new QPushButton(T::ToQString(T::kRestoreAppearance), &group);
    a.CmdReset->setGeometry(77, 425, 210, 23);
    return a;
}
