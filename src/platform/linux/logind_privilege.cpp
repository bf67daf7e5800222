/*
 * Reports through the relay whether a privilege is granted, asking logind only when shutdown is to
 * be enabled.
 */
#include "platform/linux/logind_privilege.h"

#include "platform/linux/bus_address.h"
#include "platform/linux/logind_bus.h"

void LogindPrivilege::AdjustPrivilege(int privilege, bool enable, std::function<void(bool)> done) {
    if (!done) {
        done = [](bool) {};
    }
    // No bus is needed here: disabling shutdown reports true, any other privilege false.
    if (privilege != SE_SHUTDOWN_PRIVILEGE || !enable) {
        const bool granted = privilege == SE_SHUTDOWN_PRIVILEGE;
        relay_.Run<bool>([granted] { return granted; }, std::move(done));
        return;
    }
    // The address is read on the caller's thread; the blocking calls run on the relay's.
    relay_.Run<bool>(
        [address = SystemBusAddress()] {
            const std::unique_ptr<BusConnection> bus = BusConnection::Open(address, kBusQuestionMs);
            return bus && LogindAllows(*bus, "CanPowerOff");
        },
        std::move(done));
}
