#pragma once

#include <signal.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A D-Bus daemon of the test's own, for the session or the system bus.
class PrivateBus {
  public:
    // Points `variable` (DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS) at it;
    // call before the process first uses that bus. nullptr: the variable is left.
    bool Start(const QTemporaryDir& dir, const QString& name, const char* variable) {
        const QString socket = dir.filePath(name);
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile",
                                      "--address=unix:path=" + socket, "--print-address=1"});
        if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000)) {
            return false;
        }
        address_ = "unix:path=" + QFile::encodeName(socket);
        if (variable != nullptr) {
            qputenv(variable, address_);
        }
        return true;
    }
    QByteArray Address() const { return address_; }
    // SIGSTOP: a bus that still takes connections but answers nothing; SIGCONT.
    void Signal(int signo) { ::kill(pid_t(daemon_.processId()), signo); }
    ~PrivateBus() {
        daemon_.kill();  // also when stopped
        daemon_.waitForFinished();
    }

  private:
    QProcess daemon_;
    QByteArray address_;
};

// A system bus and a session bus of the test's own, so that nothing reaches the
// machine's logind or the desktop the tests run in.
class PrivateBuses {
  public:
    bool Start(const QTemporaryDir& dir) {
        return system_.Start(dir, "system_bus_socket", "DBUS_SYSTEM_BUS_ADDRESS") &&
               session_.Start(dir, "session_bus_socket", "DBUS_SESSION_BUS_ADDRESS") &&
               QDBusConnection::systemBus().isConnected() &&
               QDBusConnection::sessionBus().isConnected();
    }

    PrivateBus& System() { return system_; }
    PrivateBus& Session() { return session_; }

  private:
    PrivateBus system_, session_;
};

// One python-dbusmock service: a template (logind) or a bare object with methods.
class DBusMockService {
  public:
    DBusMockService(QDBusConnection bus, QString name, QString path)
        : bus_(bus), name_(std::move(name)), path_(std::move(path)) {}
    ~DBusMockService() { Stop(); }

    bool StartTemplate(const QString& templ, const QString& parameters = {}) {
        QStringList args{"-m", "dbusmock", "--template", templ};
        if (!parameters.isEmpty()) {
            args << "-p" << parameters;
        }
        return Launch(args);
    }
    bool StartObject(const QString& interface, bool session) {
        QStringList args{"-m", "dbusmock"};
        if (session) {
            args << "--session";
        }
        return Launch(args << name_ << path_ << interface);
    }
    // `code` is Python run for each call, as python-dbusmock takes it.
    bool AddMethod(const QString& interface, const QString& method, const QString& in,
                   const QString& out = {}, const QString& code = {}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(name_, path_, "org.freedesktop.DBus.Mock", "AddMethod");
        call << interface << method << in << out << code;
        return bus_.call(call).type() == QDBusMessage::ReplyMessage;
    }
    // "Name(arg, arg)" for every call made on the object, in order.
    QStringList Calls() const {
        QDBusMessage call =
            QDBusMessage::createMethodCall(name_, path_, "org.freedesktop.DBus.Mock", "GetCalls");
        const QDBusMessage reply = bus_.call(call);
        QStringList calls;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {"<no answer>"};
        }
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 time = 0;
            QString method;
            QVariantList args;
            list.beginStructure();
            list >> time >> method >> args;
            list.endStructure();
            QStringList texts;
            for (const QVariant& arg : args) {
                const QVariant value = arg.userType() == qMetaTypeId<QDBusVariant>()
                                           ? arg.value<QDBusVariant>().variant()
                                           : arg;
                texts << value.toString();
            }
            calls << method + "(" + texts.join(", ") + ")";
        }
        list.endArray();
        return calls;
    }
    void Stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
        // The bus lets the name go a moment after the process ended.
        for (int i = 0; i < 400 && bus_.interface()->isServiceRegistered(name_); ++i) {
            QTest::qWait(10);
        }
    }

  private:
    bool Launch(const QStringList& args) {
        process_.start("/usr/bin/python3", args);
        if (!process_.waitForStarted()) {
            return false;
        }
        for (int i = 0; i < 400 && !bus_.interface()->isServiceRegistered(name_); ++i) {
            QTest::qWait(50);
        }
        return bus_.interface()->isServiceRegistered(name_);
    }

    QDBusConnection bus_;
    QString name_, path_;
    QProcess process_;
};
