/*
 * Turns clock names into file names and finds such a name among folder entries. ClockFileName
 * escapes the name first, then measures it in UTF-8 bytes with the suffix, and only a result that
 * is too long is cut and given a hash. MatchFileNameIgnoringCase works on the list it is given and
 * does not touch the disk.
 */
#include "alarms/clock_file_name.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>

namespace {

constexpr qsizetype kMaxFileNameBytes = 255;
constexpr qsizetype kHashDigits = 16;

// "%" is escaped too, so that different names stay different: "a/b" gives "a%2Fb", while a clock
// called "a%2Fb" gives "a%252Fb".
bool MustEscape(QChar c, bool first) {
    return c == u'/' || c == u'%' || c.category() == QChar::Other_Control || (first && c == u'.');
}

QString Escape(const QString& name) {
    QString out;
    out.reserve(name.size());
    bool first = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (MustEscape(c, first)) {
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        } else {
            out += c;
        }
        first = false;
    }
    return out;
}

// The longest prefix of `text` whose UTF-8 form fits `maxBytes`, never splitting a
// surrogate pair.
QString Utf8Prefix(const QString& text, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        // Measured per character because UTF-8 sizes differ: a Chinese character usually takes 3
        // bytes, so 234 bytes hold 78 of them.
        const qsizetype size = text.mid(i, units).toUtf8().size();
        if (bytes + size > maxBytes) {
            break;
        }
        bytes += size;
        i += units;
    }
    return text.left(i);
}

}  // namespace

QString ClockFileName(const QString& clockName, const QString& suffix) {
    const QString escaped = Escape(clockName);
    // For ".cfg" this leaves 255 - 4 = 251 bytes.
    const qsizetype room = kMaxFileNameBytes - suffix.toUtf8().size();
    if (escaped.toUtf8().size() <= room) {
        return escaped + suffix;
    }
    const QByteArray hash =
        QCryptographicHash::hash(clockName.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString tail = u'~' + QString::fromLatin1(hash.left(kHashDigits));
    // The tail is plain ASCII, so its 17 characters are 17 bytes; with ".cfg" the prefix gets at
    // most 251 - 17 = 234.
    return Utf8Prefix(escaped, room - tail.size()) + tail + suffix;
}

QString MatchFileNameIgnoringCase(const QStringList& folderEntries, const QString& fileName) {
    if (folderEntries.contains(fileName)) {
        return fileName;
    }
    QStringList matches;
    for (const QString& entry : folderEntries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
            matches << entry;
        }
    }
    if (matches.isEmpty()) {
        return fileName;
    }
    // Sorted so that the choice does not depend on the order of the folder listing; upper case
    // sorts first, so "CLOCK.cfg" wins over "Clock.cfg".
    std::sort(matches.begin(), matches.end());
    return matches.first();
}
