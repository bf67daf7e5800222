/*
 * Makes blocking D-Bus calls over a private libdbus connection, each with a time limit. Open
 * connects and exchanges the greeting that a bus requires before other calls; HasOwner and Call
 * then build a message and pass it to the same Exchange, which sends it, runs the connection until
 * the reply or the deadline, and sorts the outcome into an answer, an error or no answer. Small
 * owner types release messages and errors on every return path.
 */
#include "platform/linux/bus_connection.h"

#include <dbus/dbus.h>

#include <QDeadlineTimer>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcBus, "quorv.bus", QtWarningMsg)

struct BusError {
    DBusError Error;
    BusError() { dbus_error_init(&Error); }
    ~BusError() { dbus_error_free(&Error); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
};

// Owns one reference to a message. Null is allowed, so a failed creation can be held first and
// tested afterwards.
struct MessageRef {
    DBusMessage* Message;
    ~MessageRef() {
        if (Message) {
            dbus_message_unref(Message);
        }
    }
};

// Adds one argument with the D-Bus type that matches the variant's own. False for a type not
// listed here or when memory runs out; the message must then not be sent.
bool Append(DBusMessage* message, const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool: {
            const dbus_bool_t flag = value.toBool();
            return dbus_message_append_args(message, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID);
        }
        case QMetaType::Int: {
            const dbus_int32_t number = value.toInt();
            return dbus_message_append_args(message, DBUS_TYPE_INT32, &number, DBUS_TYPE_INVALID);
        }
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // libdbus takes the address of the pointer, not the text itself, and copies the text,
            // so the local buffer may go afterwards.
            const char* data = text.constData();
            return dbus_message_append_args(message, DBUS_TYPE_STRING, &data, DBUS_TYPE_INVALID);
        }
        default:
            return false;
    }
}

// The first value of an answer, when it is text or a truth value.
void ReadFirst(DBusMessage* reply, BusReply& result) {
    DBusMessageIter values;
    if (!dbus_message_iter_init(reply, &values)) {
        return;
    }
    if (dbus_message_iter_get_arg_type(&values) == DBUS_TYPE_STRING) {
        // The text belongs to the reply, so it is copied into the result before the reply is
        // released.
        const char* text = nullptr;
        dbus_message_iter_get_basic(&values, &text);
        result.FirstText = QString::fromUtf8(text);
    } else if (dbus_message_iter_get_arg_type(&values) == DBUS_TYPE_BOOLEAN) {
        // D-Bus booleans are read as 32 bits; a plain bool would be too small for what is written
        // here.
        dbus_bool_t flag = FALSE;
        dbus_message_iter_get_basic(&values, &flag);
        result.FirstFlag = flag;
    }
}

// Sends `message` and waits at most `timeoutMs` for the reply; the connection's
// greeting, when it is still to come, counts against the same bound. libdbus's
// own blocking call is not used: while it authenticates it waits without bound.
BusReply Exchange(DBusConnection* connection, DBusMessage* message, int timeoutMs) {
    // The bus would otherwise start an activatable service merely because it was called.
    dbus_message_set_auto_start(message, FALSE);
    DBusPendingCall* pending = nullptr;
    // The pending call can be null although sending reports success: that is how libdbus tells of
    // a closed connection.
    if (!dbus_connection_send_with_reply(connection, message, &pending, timeoutMs) || !pending) {
        return {};
    }
    QDeadlineTimer deadline(timeoutMs);
    // Each round waits only for what is left: with a limit of 1000 ms and 300 ms gone, at most 700
    // ms more. Unrelated messages can end a round early, hence the loop; a lost connection ends it
    // too.
    while (!dbus_pending_call_get_completed(pending) && !deadline.hasExpired() &&
           dbus_connection_read_write_dispatch(connection, int(deadline.remainingTime()))) {
    }
    BusReply result;
    if (!dbus_pending_call_get_completed(pending)) {
        // Cancelled so that a reply arriving later is no longer matched to this call.
        dbus_pending_call_cancel(pending);
        dbus_pending_call_unref(pending);
        return result;
    }
    const MessageRef reply{dbus_pending_call_steal_reply(pending)};
    dbus_pending_call_unref(pending);
    if (!reply.Message) {
        return result;
    }
    BusError error;
    // True only for an error reply, whose name and text it copies into `error`; any other reply is
    // an answer.
    if (!dbus_set_error_from_message(&error.Error, reply.Message)) {
        result.What = BusReply::Answer;
        ReadFirst(reply.Message, result);
        return result;
    }
    const QString name = QString::fromUtf8(error.Error.name ? error.Error.name : "");
    // These errors mean that no reply came, and libdbus can create them locally, so they are kept
    // apart from errors sent by the called service.
    const bool unanswered = name == QLatin1String(DBUS_ERROR_NO_REPLY) ||
                            name == QLatin1String(DBUS_ERROR_TIMEOUT) ||
                            name == QLatin1String(DBUS_ERROR_DISCONNECTED);
    result.What = unanswered ? BusReply::NoAnswer : BusReply::Error;
    result.ErrorName = name;
    result.Message = QString::fromUtf8(error.Error.message ? error.Error.message : "");
    return result;
}

}  // namespace

std::unique_ptr<BusConnection> BusConnection::Open(const QByteArray& address, int timeoutMs) {
    if (address.isEmpty()) {
        return nullptr;
    }
    BusError error;
    DBusConnection* connection = dbus_connection_open_private(address.constData(), &error.Error);
    if (!connection) {
        qCDebug(lcBus) << address << error.Error.message;
        return nullptr;
    }
    // A connection registered by hand keeps this off explicitly: losing the bus must not end the
    // whole process.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // Owned from here on, so that each failed step below closes the connection by returning.
    std::unique_ptr<BusConnection> bus(new BusConnection(connection));
    // The bus's greeting, with the bound that dbus_bus_register() would not keep.
    const MessageRef hello{dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                        DBUS_INTERFACE_DBUS, "Hello")};
    if (!hello.Message) {
        return nullptr;
    }
    const BusReply reply = Exchange(connection, hello.Message, timeoutMs);
    if (reply.What != BusReply::Answer || reply.FirstText.isEmpty()) {
        qCDebug(lcBus) << address << "does not greet:" << reply.ErrorName << reply.Message;
        return nullptr;
    }
    // The greeting's answer is the connection's unique name. libdbus stores it itself only in its
    // own registration, so it is handed over here.
    dbus_bus_set_unique_name(connection, reply.FirstText.toUtf8().constData());
    return bus;
}

BusConnection::~BusConnection() {
    // A private connection has to be closed before its last reference is dropped; libdbus does not
    // do it by itself.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

// False also when the bus does not answer in time, so false does not prove that the name is free.
bool BusConnection::HasOwner(const char* name, int timeoutMs) {
    const MessageRef call{dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                       DBUS_INTERFACE_DBUS, "NameHasOwner")};
    if (!call.Message ||
        !dbus_message_append_args(call.Message, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        return false;
    }
    const BusReply reply = Exchange(connection_, call.Message, timeoutMs);
    return reply.What == BusReply::Answer && reply.FirstFlag;
}

BusReply BusConnection::Call(const BusMethod& method, int timeoutMs) {
    const MessageRef call{
        dbus_message_new_method_call(method.Service, method.Path, method.Interface, method.Name)};
    if (!call.Message) {
        return {};
    }
    // Arguments are added in list order, which has to match the method's signature. One that
    // cannot be added abandons the call before anything is sent.
    for (const QVariant& argument : method.Arguments) {
        if (!Append(call.Message, argument)) {
            return {};
        }
    }
    const BusReply reply = Exchange(connection_, call.Message, timeoutMs);
    qCDebug(lcBus) << method.Service << method.Name << reply.What << reply.ErrorName
                   << reply.Message;
    return reply;
}
