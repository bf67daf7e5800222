#include "platform/linux/qt_session_bus.h"

#include <QDBusConnection>
#include <QLoggingCategory>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/linux/bus_address.h"
#include "platform/linux/bus_connection.h"

namespace {

Q_LOGGING_CATEGORY(lcBus, "quorv.bus", QtWarningMsg)

// A bus that runs greets in a few milliseconds, also on a busy machine.
constexpr int kGreetingMs = 400;

// An address that fails at once: no such socket can exist.
constexpr const char* kNowhere = "unix:path=/dev/null/no-session-bus";

// Whether the session bus greets in time. Asked on a thread of its own, which
// is left to itself when the bus does not answer.
bool SessionBusGreets(const QByteArray& address) {
    if (address.isEmpty()) {
        return false;
    }
    auto greeted = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = greeted->get_future();
    try {
        std::thread([address, greeted] {
            greeted->set_value(BusConnection::Open(address, kGreetingMs) != nullptr);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return answer.wait_for(std::chrono::milliseconds(kGreetingMs + 100)) ==
               std::future_status::ready &&
           answer.get();
}

}  // namespace

QtSessionBus::QtSessionBus() {
    const QByteArray address = SessionBusAddress();
    if (SessionBusGreets(address)) {
        return;
    }
    qCDebug(lcBus) << "no session bus answers at" << address << "- Qt does without one";
    unusable_ = true;
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        saved_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNowhere);
}

void QtSessionBus::Settle() {
    if (!unusable_) {
        return;
    }
    // The first connection is Qt's for good, and it fails here at once.
    QDBusConnection::sessionBus();
    if (saved_) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", *saved_);
    } else {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    unusable_ = false;
}
