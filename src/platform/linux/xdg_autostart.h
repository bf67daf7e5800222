#pragma once

#include <QString>

#include "settings/autorun_store.h"

// $XDG_CONFIG_HOME/autostart/ (by the rules of XdgBaseFolder); empty when unknown.
QString DefaultAutostartFolder();

// The Run key as XDG autostart entries, which desktop sessions start at login:
// one Desktop Entry file per value, "quorv-clock-" + the clock's name (letter case
// folded, other characters than a-z, 0-9 and "-" as "_" and hexadecimal) +
// ".desktop". The value's data is kept verbatim in X-Quorv-Run-Data; Exec= holds
// the command quoted by the Desktop Entry rules, and TryExec= its program's path
// (a plain string, no quoting), so that sessions skip the entry once the program is
// gone (removed with its package, an AppImage deleted). Files are written whole (a new
// file renamed over the old), readable by the user only. An entry counts as
// turned off when it has Hidden=true or X-GNOME-Autostart-enabled=false.
class XdgAutostart : public AutorunStore {
  public:
    explicit XdgAutostart(QString folder);

    std::optional<Entry> ReadEntry(const QString& valueName) override;
    bool WriteEntry(const QString& valueName, const QString& data,
                    const QStringList& command) override;
    bool DeleteEntry(const QString& valueName) override;

    // The file that holds the value; empty without a folder.
    QString EntryFile(const QString& valueName) const;

  private:
    QString folder_;
};

// One argument of Exec=, quoted by the Desktop Entry rules (before the escapes of
// a string value): in double quotes, with "\"", "`", "$" and "\\" escaped by a
// backslash, and "%" doubled.
QString QuoteExecArgument(const QString& argument);
// A string value as a Desktop Entry file holds it: "\\", newline, tab, CR escaped,
// a leading blank as "\s".
QString EscapeDesktopString(const QString& value);
