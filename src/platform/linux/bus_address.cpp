#include "platform/linux/bus_address.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <QList>

namespace {

// The entries of an address list that connect to a running bus: "autolaunch:"
// would start one.
QByteArray WithoutLaunching(const QByteArray& addresses) {
    QList<QByteArray> kept;
    for (const QByteArray& entry : addresses.split(';')) {
        if (!entry.isEmpty() && !entry.startsWith("autolaunch:")) {
            kept.append(entry);
        }
    }
    return kept.join(';');
}

bool IsSocket(const QByteArray& path) {
    struct stat info {};
    return stat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

QByteArray SessionBusAddress() {
    if (const QByteArray set = qgetenv("DBUS_SESSION_BUS_ADDRESS"); !set.isEmpty()) {
        return WithoutLaunching(set);
    }
    // The user's bus of systemd and dbus-user-session, where the variable is not passed on.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsSocket(runtime + "/bus")) {
        char* escaped = dbus_address_escape_value((runtime + "/bus").constData());
        const QByteArray address = escaped ? "unix:path=" + QByteArray(escaped) : QByteArray();
        dbus_free(escaped);
        return address;
    }
    return {};
}

QByteArray SystemBusAddress() {
    if (const QByteArray set = qgetenv("DBUS_SYSTEM_BUS_ADDRESS"); !set.isEmpty()) {
        return WithoutLaunching(set);
    }
    return "unix:path=/var/run/dbus/system_bus_socket";
}
