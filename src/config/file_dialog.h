#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// "description|pattern|description|pattern..." as the file dialog's name filters.
// "*.*" stands for every file, as it does on the systems these filters come from.
QStringList FileDialogFilters(const QString& filter);

// The open-file dialog over `owner`: an existing file chosen, or an empty text
// when the user cancels.
QString FileDialog(QWidget* owner, const QString& title, const QString& filter);
