/*
 * Starts an alarm's system action and tells the user when it was not carried out. RunSystemAction
 * hands the matching SystemActions call a callback and returns. When the outcome arrives, the
 * callback has SystemActionFailureText turn it into a message, shows that through ShowClockWarning
 * unless it is empty, and logs the outcome either way.
 */
#include "alarms/run_system_action.h"

#include <QLoggingCategory>
#include <QMessageBox>

#include "alarms/alarm_record.h"

namespace {

Q_LOGGING_CATEGORY(lcPower, "quorv.power", QtWarningMsg)

// What the action would have done, for a message that it did not.
QString Undone(std::int32_t action) {
    switch (action) {
        case ShutdownAction:
        case ForcePowerOffAction:
            return QStringLiteral("无法关闭计算机：");
        case RebootAction:
        case ForceRebootAction:
            return QStringLiteral("无法重新启动计算机：");
        case LockAction:
            return QStringLiteral("无法锁定计算机：");
        default:
            return {};
    }
}

}  // namespace

QString SystemActionFailureText(std::int32_t action, const SystemActionOutcome& outcome) {
    const QString undone = Undone(action);
    // An action outside 1 to 5 has no text of its own, so it gives no message whatever the outcome
    // is.
    if (undone.isEmpty()) {
        return {};
    }
    switch (outcome.Result) {
        case SystemActionResult::Requested:
            return {};
        // Only the forced forms can be refused, so ForceRebootAction has its own text and the
        // other one covers ForcePowerOffAction.
        case SystemActionResult::Refused:
            return action == ForceRebootAction ? QStringLiteral("Reboot PC error")
                                               : QStringLiteral("Power off PC error");
        case SystemActionResult::Failed:
            // The one service asked said no or did not answer: logind, for the
            // forced forms, which pass the session manager by.
            return undone + (outcome.Detail.isEmpty()
                                 ? QStringLiteral("请求在两分钟内没有得到应答。")
                                 : outcome.Detail);
        // Leaves for the switch below, where the text names the services by action: for LockAction
        // the screen saver and logind, for ShutdownAction the session manager and logind.
        case SystemActionResult::NoService:
            break;
    }
    // A user who set a shutdown alarm must learn that it did not happen.
    switch (action) {
        case LockAction:
            return undone + QStringLiteral("屏幕保护程序和 logind 都没有应答。");
        case ForcePowerOffAction:
        case ForceRebootAction:
            return undone + QStringLiteral("logind 没有应答。");
        default:
            return undone + QStringLiteral("会话管理器和 logind 都没有应答。");
    }
}

void RunSystemAction(SystemActions& actions, std::int32_t action) {
    // Captures the action by value, because the callback runs after this function has returned and
    // its parameters are gone.
    SystemActions::Done done = [action](const SystemActionOutcome& outcome) {
        const QString text = SystemActionFailureText(action, outcome);
        if (!text.isEmpty()) {
            ShowClockWarning(text);
        }
        // The category starts at warning level, so this debug line appears only when logging rules
        // turn it on.
        qCDebug(lcPower).noquote() << QStringLiteral("action %1 outcome %2 %3")
                                          .arg(action)
                                          .arg(int(outcome.Result))
                                          .arg(outcome.Detail);
    };
    switch (action) {
        case ShutdownAction:
            // One case runs per call, so `done` is moved from once at most. An action with no case
            // drops it, and neither a message nor a log line follows.
            actions.ShutdownPC(std::move(done));
            break;
        case RebootAction:
            actions.RebootPC(std::move(done));
            break;
        case LockAction:
            actions.LockPC(std::move(done));
            break;
        case ForcePowerOffAction:
            actions.ForcePowerOffPC(std::move(done));
            break;
        case ForceRebootAction:
            actions.ForceRebootPC(std::move(done));
            break;
        default:
            break;
    }
}

void ShowClockWarning(const QString& text) {
    // Made on the heap without a parent, since it outlives this call; show() does not wait, and
    // WA_DeleteOnClose frees the box when the user closes it.
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorv Clock"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Answering it never ends the clock, even with no other window shown.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    // Set before show(), because changing window flags hides a widget that is already visible.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
}
