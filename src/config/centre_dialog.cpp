/*
 * Centres a dialog on its owner's window, or on the primary screen without an owner, and keeps it
 * within the screen's available area.
 */
#include "config/centre_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void CentreDialog(QWidget& dialog, const QWidget* owner) {
    const QWidget* centreOn = owner ? owner->window() : nullptr;
    QScreen* screen = centreOn ? centreOn->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QPoint centre = centreOn ? centreOn->frameGeometry().center() : area.center();
    QRect place(QPoint(), dialog.size());
    place.moveCenter(centre);
    // A clock in a corner would put half the dialog off the screen.
    place.moveLeft(
        std::clamp(place.left(), area.left(), std::max(area.left(), area.right() - place.width())));
    // std::max keeps the upper bound from falling below the lower, as std::clamp requires; a
    // dialog taller than the area starts at its top.
    place.moveTop(
        std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() - place.height())));
    dialog.move(place.topLeft());
}
