/*
 * Makes the labels, frames and lists of the dialog's pages at fixed pixel places. Each widget is
 * created with a parent, which owns and deletes it, so callers only borrow the returned pointers.
 */
#include "config/page_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace {

constexpr int kRowHeight = 21;

}  // namespace

QWidget* PageGroup(QWidget& page, ConfigTexts::Text title) {
    auto* group = new QGroupBox(ConfigTexts::ToQString(title), &page);
    // The page's size is read once; the group does not follow a later resize.
    group->setGeometry(0, 0, page.width(), page.height());
    return group;
}

QLabel* PageLabel(QWidget& parent, ConfigTexts::Text text, int left, int top, int width) {
    auto* label = new QLabel(ConfigTexts::ToQString(text), &parent);
    label->setGeometry(left, top, width, kRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget* PageFrame(QWidget& page, ConfigTexts::Text title, const QRect& place) {
    auto* group = new QGroupBox(ConfigTexts::ToQString(title), &page);
    group->setGeometry(place);
    return group;
}

QLabel* PageCaption(QWidget& parent, ConfigTexts::Text text, int left, int top, int width) {
    QLabel* label = PageLabel(parent, text, left, top, width);
    // Replaces the centred alignment and the row height of 21 that PageLabel has just set.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->resize(label->width(), 17);
    return label;
}

QComboBox* PageList(QWidget& parent, const QStringList& items, int left, int top, int width) {
    auto* list = new QComboBox(&parent);
    list->setEditable(false);
    list->addItems(items);
    // Adding items to an empty QComboBox selects the first one, so the selection is cleared here.
    list->setCurrentIndex(-1);
    list->setGeometry(left, top, width, kRowHeight);
    return list;
}

void ShowCheckList(QListWidget& list, const QStringList& texts) {
    const QSignalBlocker quiet(&list);
    // This deletes the old items, so pointers to them must not be kept across a call.
    list.clear();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The flag alone shows no check box; the item also needs a check state.
        item->setCheckState(Qt::Unchecked);
    }
}
