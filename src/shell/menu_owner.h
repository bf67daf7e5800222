#pragma once

#include <QMenu>
#include <QWidget>

#include "shell/tray_menu_items.h"

// The hidden window that owns the clock's pop-up menu. It is never shown and
// has no behaviour of its own; the menu reports the line chosen.
class MenuOwner : public QWidget {
    Q_OBJECT
  public:
    MenuOwner();

    // The menu at `globalPos`, returning at once; the choice comes as Chosen.
    void PopUp(const QPoint& globalPos);
    QMenu& TrayMenu() { return menu_; }

  Q_SIGNALS:
    void Chosen(TrayCommand command);

  private:
    QMenu menu_;
};
