/*
 * Answers a privilege request with at most one blocking D-Bus question to logind, and turns every
 * failure on the way into a refusal. The call only asks: it changes nothing in logind, and no
 * state is kept between calls.
 */
#include "platform/linux/logind_privilege.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPower, "quorv.power", QtWarningMsg)

// logind answers at once; a bus that does not answer quickly will not answer.
constexpr int kCallTimeoutMs = 1000;

}  // namespace

bool LogindPrivilege::AdjustPrivilege(int privilege, bool enable) {
    if (privilege != SE_SHUTDOWN_PRIVILEGE) {
        return false;
    }
    // Nothing was acquired when enabling, so giving the privilege up succeeds without touching the
    // bus.
    if (!enable) {
        return true;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(lcPower) << "no system bus:" << bus.lastError().message();
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("CanPowerOff"));
    // Never start a service just to ask it.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // Errors and timeouts come back as a message of another type. The empty check must precede
    // constFirst, which needs at least one argument.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcPower) << "CanPowerOff failed:" << reply.errorName() << reply.errorMessage();
        return false;
    }
    const QString answer = reply.arguments().constFirst().toString();
    qCDebug(lcPower) << "CanPowerOff:" << answer;
    return answer == QLatin1String("yes") || answer == QLatin1String("challenge");
}
