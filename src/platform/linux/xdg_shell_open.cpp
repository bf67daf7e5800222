/*
 * Starts xdg-open for a target; an empty target starts nothing.
 */
#include "platform/linux/xdg_shell_open.h"

#include <QProcess>

bool XdgShellOpener::Open(const QString& target) {
    if (target.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}
