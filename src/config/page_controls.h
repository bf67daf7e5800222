#pragma once

#include <QString>
#include <QStringList>

#include "config/config_texts.h"

class QComboBox;
class QLabel;
class QListWidget;
class QRect;
class QWidget;

// Pieces the dialog's pages are made of, at their pixel places.
QWidget* PageGroup(QWidget& page, ConfigTexts::Text title);
QLabel* PageLabel(QWidget& parent, ConfigTexts::Text text, int left, int top, int width = 175);
// A frame of its own at `place`, and a one-line label at the top of its place,
// for the pages laid out control by control.
QWidget* PageFrame(QWidget& page, ConfigTexts::Text title, const QRect& place);
QLabel* PageCaption(QWidget& parent, ConfigTexts::Text text, int left, int top, int width);
// The list rebuilt with one unticked check box item per text, without signals.
void ShowCheckList(QListWidget& list, const QStringList& texts);
// A drop-down list without typing.
template <typename Items>
QComboBox* PageList(QWidget& parent, const Items& items, int left, int top, int width = 120);
QComboBox* PageList(QWidget& parent, const QStringList& items, int left, int top, int width);

template <typename Items>
QComboBox* PageList(QWidget& parent, const Items& items, int left, int top, int width) {
    QStringList texts;
    for (ConfigTexts::Text item : items) {
        texts << ConfigTexts::ToQString(item);
    }
    return PageList(parent, texts, left, top, width);
}
