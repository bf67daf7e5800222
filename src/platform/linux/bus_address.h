#pragma once

#include <QByteArray>

// Where the buses are, as libdbus would find them, except that no bus is ever
// started to have one: a clock started outside a desktop session (no
// DBUS_SESSION_BUS_ADDRESS, no $XDG_RUNTIME_DIR/bus) would otherwise launch a
// session bus of its own that outlives it. Empty when there is none.
QByteArray SessionBusAddress();
QByteArray SystemBusAddress();
