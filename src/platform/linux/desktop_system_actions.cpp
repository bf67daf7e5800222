/*
 * Turns shutdown, restart and lock requests into blocking D-Bus method calls. The ordinary forms
 * walk a list of session-bus services with CallFirst, stop at the first that replies without an
 * error, and turn to logind on the system bus only when none did. The forced forms skip the
 * session bus and ask logind for permission with LogindAllows before they call it. Nothing is
 * remembered between requests, so a desktop service that starts or ends later is noticed the next
 * time. Requested means that a service accepted the call, not that the machine has acted on it.
 */
#include "platform/linux/desktop_system_actions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QVariantList>

namespace {

// Warnings and above show by default, so the debug line in Call appears only when logging rules
// enable this category.
Q_LOGGING_CATEGORY(lcActions, "quorv.power", QtWarningMsg)

// The services answer at once; one that does not, within this, will not.
constexpr int kCallTimeoutMs = 3000;

// One D-Bus call as data. The C++ type of each argument sets the D-Bus signature, so 0 goes out as
// a 32-bit integer and true as a boolean; another type would not match the service's method.
struct Method {
    const char* Service;
    const char* Path;
    const char* Interface;
    const char* Name;
    QVariantList Arguments;
};

// True only for a normal reply; an error reply and a timeout both give false, which sends the
// caller on to its next choice. The reply's contents are ignored.
bool Call(QDBusConnection bus, const Method& method) {
    if (!bus.isConnected()) {
        return false;
    }
    // Only a service that runs: never start one just to ask it.
    const QString service = QString::fromLatin1(method.Service);
    // value() is false when the query to the bus itself fails, so that counts as not running.
    if (!bus.interface() || !bus.interface()->isServiceRegistered(service).value()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(method.Path),
                                                       QString::fromLatin1(method.Interface),
                                                       QString::fromLatin1(method.Name));
    call.setArguments(method.Arguments);
    // Covers a service that leaves the bus between the check above and this call.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    qCDebug(lcActions) << method.Service << method.Name << reply.type() << reply.errorName()
                       << reply.errorMessage();
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The first that takes the request.
bool CallFirst(QDBusConnection bus, std::initializer_list<Method> methods) {
    // The list order is the order of preference. The waits add up: four registered services that
    // stay silent hold the caller for about 4 * 3000 ms = 12 s.
    for (const Method& method : methods) {
        if (Call(bus, method)) {
            return true;
        }
    }
    return false;
}

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// true for "yes", and for "challenge", where the user is asked to authenticate.
bool LogindAllows(const char* question) {
    // Does not go through Call, because the text of the reply is needed here. With auto-start off,
    // an absent logind gives an error reply and so false.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kLogind), QString::fromLatin1(kLogindPath),
        QString::fromLatin1(kLogindManager), QString::fromLatin1(question));
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    const QString answer = reply.arguments().constFirst().toString();
    // A challenge is good enough because LogindPower passes true, so the user can still
    // authenticate during the real call. Other answers, such as "no", count as a refusal.
    return answer == QLatin1String("yes") || answer == QLatin1String("challenge");
}

SystemActionResult Result(bool requested) {
    return requested ? SystemActionResult::Requested : SystemActionResult::NoService;
}

// interactive: logind may ask the user to authenticate.
Method LogindPower(const char* name) {
    return {kLogind, kLogindPath, kLogindManager, name, {true}};
}

}  // namespace

SystemActionResult DesktopSystemActions::ShutdownPC() {
    const bool asked = CallFirst(
        QDBusConnection::sessionBus(),
        {{"org.gnome.SessionManager",
          "/org/gnome/SessionManager",
          "org.gnome.SessionManager",
          "RequestShutdown",
          {}},
         {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndShutdown", {}},
         {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", {0, 2, 2}},
         {"org.xfce.SessionManager",
          "/org/xfce/SessionManager",
          "org.xfce.Session.Manager",
          "Shutdown",
          {true}}});
    return Result(asked || Call(QDBusConnection::systemBus(), LogindPower("PowerOff")));
}

SystemActionResult DesktopSystemActions::RebootPC() {
    // The same services in the same order as in ShutdownPC; for ksmserver only the second argument
    // differs, 1 here and 2 there.
    const bool asked = CallFirst(
        QDBusConnection::sessionBus(),
        {{"org.gnome.SessionManager",
          "/org/gnome/SessionManager",
          "org.gnome.SessionManager",
          "RequestReboot",
          {}},
         {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndReboot", {}},
         {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", {0, 1, 2}},
         {"org.xfce.SessionManager",
          "/org/xfce/SessionManager",
          "org.xfce.Session.Manager",
          "Restart",
          {true}}});
    return Result(asked || Call(QDBusConnection::systemBus(), LogindPower("Reboot")));
}

SystemActionResult DesktopSystemActions::LockPC() {
    // One service under two object paths: the second is tried when the first gives an error, as it
    // does where that object does not exist.
    const bool locked = CallFirst(QDBusConnection::sessionBus(), {{"org.freedesktop.ScreenSaver",
                                                                   "/org/freedesktop/ScreenSaver",
                                                                   "org.freedesktop.ScreenSaver",
                                                                   "Lock",
                                                                   {}},
                                                                  {"org.freedesktop.ScreenSaver",
                                                                   "/ScreenSaver",
                                                                   "org.freedesktop.ScreenSaver",
                                                                   "Lock",
                                                                   {}}});
    // "auto": the caller's own session, or the user's display session.
    return Result(
        locked ||
        Call(QDBusConnection::systemBus(),
             {kLogind, kLogindPath, kLogindManager, "LockSession", {QStringLiteral("auto")}}));
}

SystemActionResult DesktopSystemActions::ForcePowerOffPC() {
    // An unreachable logind also ends here as Refused; NoService below means that permission was
    // given but the call then failed.
    if (!LogindAllows("CanPowerOff")) {
        return SystemActionResult::Refused;
    }
    return Result(Call(QDBusConnection::systemBus(), LogindPower("PowerOff")));
}

SystemActionResult DesktopSystemActions::ForceRebootPC() {
    if (!LogindAllows("CanReboot")) {
        return SystemActionResult::Refused;
    }
    return Result(Call(QDBusConnection::systemBus(), LogindPower("Reboot")));
}
