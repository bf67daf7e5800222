#include "config/page_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int kRowHeight = 21;

}  // namespace

QWidget* PageGroup(QWidget& page, ConfigTexts::Text title) {
    auto* group = new QGroupBox(ConfigTexts::ToQString(title), &page);
    group->setGeometry(0, 0, page.width(), page.height());
    return group;
}

QLabel* PageLabel(QWidget& parent, ConfigTexts::Text text, int left, int top, int width) {
    auto* label = new QLabel(ConfigTexts::ToQString(text), &parent);
    label->setGeometry(left, top, width, kRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* PageList(QWidget& parent, const QStringList& items, int left, int top, int width) {
    auto* list = new QComboBox(&parent);
    list->setEditable(false);
    list->addItems(items);
    list->setCurrentIndex(-1);
    list->setGeometry(left, top, width, kRowHeight);
    return list;
}
