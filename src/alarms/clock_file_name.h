#pragma once

#include <QString>
#include <QStringList>

// File names made from clock names. A clock name is the user's free text; the file
// name made from it never leaves the folder it is put in and never hides the file:
//   - "/", "%", NUL, control characters and a leading "." become %XX (upper-case
//     hexadecimal of the byte), everything else stays, so "Beijing" gives "Beijing";
//   - a result whose UTF-8 form with the suffix would pass 255 bytes is cut on a
//     character boundary and ends in "~" and 16 hexadecimal digits of a SHA-256 of
//     the whole name, so long names stay apart and map the same way every time.
// `suffix` (".cfg", ".lock") is appended and counted in the 255 bytes. A clock name
// is never empty (no name on the command line is "Default"); the empty name would
// give the suffix alone.
QString ClockFileName(const QString& clockName, const QString& suffix);

// The entry of `folderEntries` that names `fileName` when letter case is ignored,
// as the file systems the program was first written for compare names: the exact
// spelling when it is there, otherwise the first match in sorted order, otherwise
// `fileName` itself.
QString MatchFileNameIgnoringCase(const QStringList& folderEntries, const QString& fileName);
