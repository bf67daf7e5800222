#include "shell/menu_owner.h"

MenuOwner::MenuOwner() : menu_(this) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Quorv Clock"));
    setAttribute(Qt::WA_QuitOnClose, false);
    for (const TrayMenuItem& item : TrayMenuItems()) {
        if (item.Command == TrayCommand::Separator) {
            menu_.addSeparator();
            continue;
        }
        const TrayCommand command = item.Command;
        menu_.addAction(item.Caption, this, [this, command] { Q_EMIT Chosen(command); });
    }
}

void MenuOwner::PopUp(const QPoint& globalPos) {
    // A pop-up grabs the keyboard, so its keys work whichever window has the focus.
    menu_.popup(globalPos);
}
