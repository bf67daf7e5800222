#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <memory>

struct DBusConnection;

// One method of one service.
struct BusMethod {
    const char* Service;
    const char* Path;
    const char* Interface;
    const char* Name;
    QVariantList Arguments;  // bool, int and QString values
};

struct BusReply {
    enum Kind { Answer, Error, NoAnswer };
    Kind What = NoAnswer;
    QString ErrorName;       // an Error's name
    QString Message;         // an Error's text
    QString FirstText;       // an Answer's first value, when it is a string
    bool FirstFlag = false;  // an Answer's first value, when it is a truth value
};

// A connection to one bus of this thread's own, closed when destroyed. Every
// call blocks until it is answered or its time is up, so it belongs on a
// worker thread: a bus that has stopped takes the whole bound of each call.
// Messages that arrive unasked (signals) are dropped.
// Never starts a service or a bus to have it answer.
class BusConnection {
  public:
    // nullptr when there is no address, nothing listens there, or the bus does
    // not greet this connection within `timeoutMs`.
    static std::unique_ptr<BusConnection> Open(const QByteArray& address, int timeoutMs);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // Whether a program holds `name` now; false when the bus does not say so in time.
    bool HasOwner(const char* name, int timeoutMs);
    BusReply Call(const BusMethod& method, int timeoutMs);

  private:
    explicit BusConnection(DBusConnection* connection) : connection_(connection) {}
    DBusConnection* connection_;
};
