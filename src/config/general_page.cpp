/*
 * Lays out the general page at fixed pixel places and hands back pointers to its controls. The
 * lists start without a selection; FrmConfig connects them and fills in their values later.
 */
#include "config/general_page.h"

#include <QComboBox>
#include <QPushButton>

#include "config/page_controls.h"

namespace {

constexpr int kLabelLeft = 30;
// Labels start at 30 and are 175 wide by default, so they end at 205 and leave 5 pixels before the
// lists.
constexpr int kListLeft = 210;

}  // namespace

GeneralPage BuildGeneralPage(QWidget& page) {
    namespace T = ConfigTexts;
    // The group takes the page's size at this moment, so the page needs its geometry beforehand.
    QWidget& group = *PageGroup(page, T::kGeneralGroup);
    GeneralPage g;
    struct Row {
        T::Text label;
        int top;
    };
    const auto row = [&group](Row r, const auto& items) {
        PageLabel(group, r.label, kLabelLeft, r.top);
        return PageList(group, items, kListLeft, r.top);
    };
    g.CombOnTop = row({T::kOnTopLabel, 33}, T::kOnTopItems);
    g.CombDisplayScale = row({T::kDisplayScaleLabel, 63}, T::kDisplayScaleItems);
    g.CombAutorun = row({T::kAutorunLabel, 93}, T::kAutorunItems);
    g.CombTimeFormat = row({T::kTimeFormatLabel, 123}, T::kTimeFormatItems);
    g.CombDST = row({T::kDstLabel, 153}, T::kDstItems);
    g.CombDateFormat = row({T::kDateFormatLabel, 183}, T::kDateFormatItems);
    // Zone names need more room, so this label stands above its list and both are 300 wide.
    PageLabel(group, T::kTimeZoneLabel, kLabelLeft, 216, 300);
    // The zones are put in by every fill.
    g.CombTimeZone0 = PageList(group, QStringList(), kLabelLeft, 233, 300);
    g.CmdReset = new QPushButton(T::ToQString(T::kRestoreGeneral), &group);
    g.CmdReset->setGeometry(70, 380, 210, 23);
    return g;
}
