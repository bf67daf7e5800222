#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Special folder 26: the user's own application data.
inline constexpr int CSIDL_APPDATA = 26;

// The special folder's path, always ending in "/"; empty when it cannot be found.
// Folder 26 is $XDG_DATA_HOME, or ~/.local/share when that is unset or relative.
QString GetSpecialFolder(int folder);

// A base folder of the XDG rules, ending in "/": `variable` when it holds an
// absolute path, else `belowHome` in the home folder. The home folder is $HOME
// when that is absolute, else the password database's. Empty when neither is known.
// The settings store, the autostart entries and the data folder all follow it.
QString XdgBaseFolder(const char* variable, const QString& belowHome);

// The real path of the running program (links resolved); empty when unknown.
QString ExecutableFilePath();

// The file that starts this program again, for other clocks and for autostart:
// the AppImage it runs from ($APPIMAGE, when that names an existing file), not its
// mount, which goes when the program ends; otherwise ExecutableFilePath().
QString LaunchableProgramPath();

// true when `path`, after TrimAtNull, is not empty and names something that exists
// (a folder counts); false on every error.
bool PathExists(const QString& path);

// Creates the folder and every missing folder above it, readable by the user only.
bool CreateFolderPath(const QString& path);

// The names in a folder (files and folders, hidden ones too); empty on error.
QStringList FolderEntries(const QString& folder);

// Writes `bytes` to `path`, creating it (readable by the user only) or replacing
// it as a whole. An existing file that may not be written to is left as it is
// (false), and so is a symbolic link (also a dangling one) with what it points
// to, and a file whose replacement cannot be written completely.
bool WriteFileUnlessReadOnly(const QString& path, const QByteArray& bytes);

// The folder for this user's per-session files such as locks, ending in "/":
// $XDG_RUNTIME_DIR/quorv-clock/, else /tmp/quorv-clock-UID/, else
// $XDG_CACHE_HOME/quorv-clock/: the first that is a private folder of this user
// (created so when missing). A folder passed over because it is open to others
// or not ours is said once on standard error. Empty when none can be had.
QString RuntimeFolder();
