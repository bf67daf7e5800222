/*
 * Carries out a system action by its number and tells the user when it fails. RunSystemAction
 * calls the matching SystemActions method, has SystemActionFailureText turn the result into a
 * message and passes any message to ShowClockWarning. A result of Requested gives an empty text,
 * so nothing is shown.
 */
#include "alarms/run_system_action.h"

#include <QMessageBox>

#include "alarms/alarm_record.h"

QString SystemActionFailureText(std::int32_t action, SystemActionResult result) {
    if (result == SystemActionResult::Requested) {
        return {};
    }
    if (result == SystemActionResult::Refused) {
        return action == ForceRebootAction ? QStringLiteral("Reboot PC error")
                                           : QStringLiteral("Power off PC error");
    }
    // A user who set a shutdown alarm must learn that it did not happen.
    switch (action) {
        // Reached for results other than Requested and Refused. The plain and forced forms of an
        // action share one text.
        case ShutdownAction:
        case ForcePowerOffAction:
            return QStringLiteral("无法关闭计算机：会话管理器和 logind 都没有应答。");
        case RebootAction:
        case ForceRebootAction:
            return QStringLiteral("无法重新启动计算机：会话管理器和 logind 都没有应答。");
        case LockAction:
            return QStringLiteral("无法锁定计算机：屏幕保护程序和 logind 都没有应答。");
        default:
            return {};
    }
}

void RunSystemAction(SystemActions& actions, std::int32_t action) {
    SystemActionResult result = SystemActionResult::Requested;
    switch (action) {
        case ShutdownAction:
            result = actions.ShutdownPC();
            break;
        case RebootAction:
            result = actions.RebootPC();
            break;
        case LockAction:
            result = actions.LockPC();
            break;
        case ForcePowerOffAction:
            result = actions.ForcePowerOffPC();
            break;
        case ForceRebootAction:
            result = actions.ForceRebootPC();
            break;
        default:
            // A number outside the five actions ends here, with no call made and no message.
            return;
    }
    const QString text = SystemActionFailureText(action, result);
    if (!text.isEmpty()) {
        ShowClockWarning(text);
    }
}

void ShowClockWarning(const QString& text) {
    // The box has no parent and deletes itself when closed, so this pointer must not be kept.
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorv Clock"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Answering it never ends the clock, even with no other window shown.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    // Set before show(), because changing a window flag hides a widget that is already visible.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
}
