#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Special folder 26: the user's own application data.
inline constexpr int CSIDL_APPDATA = 26;

// The special folder's path, always ending in "/"; empty when it cannot be found.
// Folder 26 is $XDG_DATA_HOME, or ~/.local/share when that is unset or relative.
QString GetSpecialFolder(int folder);

// The real path of the running program (links resolved); empty when unknown.
QString ExecutableFilePath();

// true when `path`, after TrimAtNull, is not empty and names something that exists
// (a folder counts); false on every error.
bool PathExists(const QString& path);

// Creates the folder and every missing folder above it, readable by the user only.
bool CreateFolderPath(const QString& path);

// The names in a folder (files and folders, hidden ones too); empty on error.
QStringList FolderEntries(const QString& folder);

// Writes `bytes` to `path`, creating it (readable by the user only) or replacing
// it as a whole. An existing file that may not be written to is left as it is
// (false), and so is one whose replacement cannot be written completely.
bool WriteFileUnlessReadOnly(const QString& path, const QByteArray& bytes);

// The folder for this user's per-session files such as locks, ending in "/":
// $XDG_RUNTIME_DIR/quorv-clock/, else a folder of this user's own under /tmp.
// Created when missing; empty when no safe folder can be had.
QString RuntimeFolder();
