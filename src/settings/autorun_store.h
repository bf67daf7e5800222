#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The values of the user's Run key: one entry per clock that starts with the
// desktop session. Each entry keeps its data text verbatim, for comparison, and
// the command it starts. No call throws; failures show in the results.
class AutorunStore {
  public:
    virtual ~AutorunStore() = default;

    struct Entry {
        QString Data;           // the value's data; empty for an entry not written by us
        bool Disabled = false;  // turned off by the user in the desktop's settings
    };

    // nullopt when there is no entry of that name.
    virtual std::optional<Entry> ReadEntry(const QString& valueName) = 0;
    // Creates or replaces the entry as a whole, enabled; `command` is the program
    // and its arguments, started without a shell.
    virtual bool WriteEntry(const QString& valueName, const QString& data,
                            const QStringList& command) = 0;
    // false when there was none or it could not be removed.
    virtual bool DeleteEntry(const QString& valueName) = 0;
};
