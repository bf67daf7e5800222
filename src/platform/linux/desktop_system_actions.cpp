#include "platform/linux/desktop_system_actions.h"

#include <initializer_list>
#include <optional>

#include "platform/linux/bus_address.h"
#include "platform/linux/logind_bus.h"

namespace {

// A request may wait for the user to authenticate.
constexpr int kRequestMs = 2 * 60 * 1000;

// Where each request goes; the addresses are read on the caller's thread.
struct Buses {
    QByteArray Session = SessionBusAddress();
    QByteArray System = SystemBusAddress();
};

SystemActionOutcome Outcome(const BusReply& reply) {
    switch (reply.What) {
        case BusReply::Answer:
            return {SystemActionResult::Requested, {}};
        case BusReply::Error:
            return {SystemActionResult::Failed,
                    reply.Message.isEmpty() ? reply.ErrorName : reply.Message};
        case BusReply::NoAnswer:
            break;
    }
    return {SystemActionResult::Failed, {}};
}

// The first running service of the list that takes the request. One that
// answers with an error passes it on to the next; one that does not answer in
// time may still act on it, so nobody else is asked. nullopt when none runs or
// none took it.
std::optional<SystemActionOutcome> AskFirst(const QByteArray& address,
                                            std::initializer_list<BusMethod> methods) {
    const std::unique_ptr<BusConnection> bus = BusConnection::Open(address, kBusQuestionMs);
    if (!bus) {
        return std::nullopt;
    }
    for (const BusMethod& method : methods) {
        if (!bus->HasOwner(method.Service, kBusQuestionMs)) {
            continue;
        }
        const BusReply reply = bus->Call(method, kRequestMs);
        if (reply.What != BusReply::Error) {
            return Outcome(reply);
        }
    }
    return std::nullopt;
}

// logind's own form of the request; NoService when logind does not run.
SystemActionOutcome AskLogind(const QByteArray& address, const BusMethod& method) {
    const std::unique_ptr<BusConnection> bus = BusConnection::Open(address, kBusQuestionMs);
    if (!bus || !bus->HasOwner(kLogind, kBusQuestionMs)) {
        return {SystemActionResult::NoService, {}};
    }
    return Outcome(bus->Call(method, kRequestMs));
}

// The forced forms: logind, when it says the user may.
SystemActionOutcome AskLogindIfAllowed(const QByteArray& address, const char* question,
                                       const char* request) {
    const std::unique_ptr<BusConnection> bus = BusConnection::Open(address, kBusQuestionMs);
    if (!bus || !LogindAllows(*bus, question)) {
        return {SystemActionResult::Refused, {}};
    }
    return Outcome(bus->Call(LogindMethod(request, {true}), kRequestMs));
}

// How each session manager and logind name the end of the session.
struct SessionEnd {
    const char* Gnome;
    const char* Kde;
    int KsmServerType;  // ksmserver's logout(confirm, type, mode)
    const char* Xfce;
    const char* Logind;
};
constexpr SessionEnd kShutdown{"RequestShutdown", "logoutAndShutdown", 2, "Shutdown", "PowerOff"};
constexpr SessionEnd kReboot{"RequestReboot", "logoutAndReboot", 1, "Restart", "Reboot"};

SystemActionOutcome EndSession(const Buses& buses, const SessionEnd& end) {
    if (auto outcome = AskFirst(buses.Session,
                                {{"org.gnome.SessionManager",
                                  "/org/gnome/SessionManager",
                                  "org.gnome.SessionManager",
                                  end.Gnome,
                                  {}},
                                 {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", end.Kde, {}},
                                 {"org.kde.ksmserver",
                                  "/KSMServer",
                                  "org.kde.KSMServerInterface",
                                  "logout",
                                  {0, end.KsmServerType, 2}},
                                 {"org.xfce.SessionManager",
                                  "/org/xfce/SessionManager",
                                  "org.xfce.Session.Manager",
                                  end.Xfce,
                                  {true}}})) {
        return *outcome;
    }
    // interactive: logind may ask the user to authenticate.
    return AskLogind(buses.System, LogindMethod(end.Logind, {true}));
}

SystemActionOutcome Lock(const Buses& buses) {
    if (auto outcome = AskFirst(buses.Session, {{"org.freedesktop.ScreenSaver",
                                                 "/org/freedesktop/ScreenSaver",
                                                 "org.freedesktop.ScreenSaver",
                                                 "Lock",
                                                 {}},
                                                {"org.freedesktop.ScreenSaver",
                                                 "/ScreenSaver",
                                                 "org.freedesktop.ScreenSaver",
                                                 "Lock",
                                                 {}}})) {
        return *outcome;
    }
    // "auto": the caller's own session, or the user's display session.
    return AskLogind(buses.System, LogindMethod("LockSession", {QStringLiteral("auto")}));
}

}  // namespace

void DesktopSystemActions::ShutdownPC(Done done) {
    relay_.Run<SystemActionOutcome>([buses = Buses()] { return EndSession(buses, kShutdown); },
                                    std::move(done));
}

void DesktopSystemActions::RebootPC(Done done) {
    relay_.Run<SystemActionOutcome>([buses = Buses()] { return EndSession(buses, kReboot); },
                                    std::move(done));
}

void DesktopSystemActions::LockPC(Done done) {
    relay_.Run<SystemActionOutcome>([buses = Buses()] { return Lock(buses); }, std::move(done));
}

void DesktopSystemActions::ForcePowerOffPC(Done done) {
    relay_.Run<SystemActionOutcome>(
        [address = SystemBusAddress()] {
            return AskLogindIfAllowed(address, "CanPowerOff", "PowerOff");
        },
        std::move(done));
}

void DesktopSystemActions::ForceRebootPC(Done done) {
    relay_.Run<SystemActionOutcome>(
        [address = SystemBusAddress()] {
            return AskLogindIfAllowed(address, "CanReboot", "Reboot");
        },
        std::move(done));
}
