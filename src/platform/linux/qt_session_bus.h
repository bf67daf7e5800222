#pragma once

#include <QByteArray>
#include <optional>

// Qt's own users of the session bus (the accessibility bridge, made at the first
// window shown, and some platform themes) connect on the user-interface thread
// without a bound: a session bus that has stopped freezes the clock for 25 s a
// call, and with no session bus at all libdbus launches one that outlives the
// clock. Made before the application object: where there is no session bus, or
// it does not greet within a fraction of a second, Qt's session bus is pointed
// at nothing, so that every Qt user of it fails at once, for the process's life
// (accessibility is then off, as it would be after the freeze). Programs the
// clock starts get the environment as it was.
class QtSessionBus {
  public:
    QtSessionBus();
    // Once the application object exists: Qt keeps the failed connection, and
    // the environment is put back.
    void Settle();

  private:
    bool unusable_ = false;
    std::optional<QByteArray> saved_;  // DBUS_SESSION_BUS_ADDRESS as it was; nullopt: unset
};
