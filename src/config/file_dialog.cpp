/*
 * Turns a bar-separated filter text into Qt name filters and runs a modal open-file dialog with
 * them.
 */
#include "config/file_dialog.h"

#include <QFileDialog>

QStringList FileDialogFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs, so a last description without a pattern is dropped:
    // "Text|*.txt;*.log|Rest" gives only "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt would take "*.*" literally and want a dot in the name; "*" also matches names without
        // one.
        if (pattern == QLatin1String("*.*")) {
            pattern = QStringLiteral("*");
        }
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i), pattern);
    }
    return filters;
}

QString FileDialog(QWidget* owner, const QString& title, const QString& filter) {
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(FileDialogFilters(filter));
    if (dialog.exec() != QDialog::Accepted) {
        return QString();
    }
    return dialog.selectedFiles().value(0);
}
