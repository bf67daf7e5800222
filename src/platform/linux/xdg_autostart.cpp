/*
 * Stores autostart values as Desktop Entry files, one file per value, and reads them back.
 * EntryFile turns a value name into a path, and reading, writing and deleting all go through it,
 * so they agree on the file; an empty path means there is no folder and makes each of them fail.
 * Writing quotes the command, escapes every string and replaces the file as a whole. Reading runs
 * the other way: it trims lines, picks the main group's keys and then undoes the escapes. Escaping
 * and unescaping have to stay exact counterparts, or the stored data changes between a write and a
 * read.
 */
#include "platform/linux/xdg_autostart.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <utility>

#include "platform/file_paths.h"

namespace {

constexpr char16_t kValuePrefix[] = u"Quorv Clock - ";
// Leaves room for what EntryFile adds: 180 + 17 for the hash part + 12 for the longer prefix + 8
// for the suffix is 217, below the 255 bytes Linux file systems commonly allow for a name.
constexpr qsizetype kMaxStemBytes = 180;

// a-z, 0-9 and "-" stay; every other byte of the UTF-8 form is "_" and two
// hexadecimal digits, so two names never share a file.
QString EscapeStem(const QString& text) {
    QString out;
    for (const char byte : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-') {
            out += QChar(b);
        } else {
            // Always two digits: byte 0x0A gives "_0a", not "_a", which could run into the
            // character after it. "_" itself becomes "_5f", so an underscore in the result always
            // starts an escape.
            out += u'_' + QString::number(b, 16).rightJustified(2, u'0');
        }
    }
    return out;
}

// Undoes EscapeDesktopString in one pass from left to right, so an escaped backslash followed by
// "n" gives a backslash and "n", not a newline. A backslash at the very end is kept; before an
// unknown character it is dropped and the character stays.
QString UnescapeDesktopString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
            case u's':
                out += u' ';
                break;
            case u'n':
                out += u'\n';
                break;
            case u't':
                out += u'\t';
                break;
            case u'r':
                out += u'\r';
                break;
            default:
                out += next;
        }
    }
    return out;
}

// Blanks, tabs and a CR at both ends only: other white space (U+3000 ending a Chinese
// clock name) is part of the value, and its data would not read back as written.
QString TrimBlanks(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    return text.mid(first, last - first);
}

// The keys of the [Desktop Entry] group.
QHash<QString, QString> ReadMainGroup(const QByteArray& bytes) {
    // A key that occurs twice keeps its last value, since insert replaces the earlier one.
    QHash<QString, QString> keys;
    bool inMain = false;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = TrimBlanks(QString::fromUtf8(rawLine));
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off again, so an Exec or Hidden key of a
            // later group cannot override the main one.
            inMain = line == u"[Desktop Entry]";
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them. A line without one, or
        // with nothing before it, is skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (!inMain || line.startsWith(u'#') || equals <= 0) {
            continue;
        }
        keys.insert(TrimBlanks(line.left(equals)), TrimBlanks(line.mid(equals + 1)));
    }
    return keys;
}

}  // namespace

QString DefaultAutostartFolder() {
    // The folder name is appended without a separator, so this relies on XdgBaseFolder's result
    // ending in "/".
    const QString config = XdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    return config.isEmpty() ? QString() : config + QStringLiteral("autostart/");
}

// The result is not yet ready for the file: WriteEntry still passes it through
// EscapeDesktopString, which doubles the backslashes added here. The argument a$5% becomes
// "a\$5%%" here and "a\\$5%%" in the file.
QString QuoteExecArgument(const QString& argument) {
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            out += u'\\';
        } else if (c == u'%') {
            out += u'%';
        }
        out += c;
    }
    return out + u'"';
}

QString EscapeDesktopString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u' ' && i == 0) {
            // ReadMainGroup trims plain blanks after the "=". Escaping the first one is enough,
            // since trimming stops at the backslash and the blanks after it survive.
            out += QStringLiteral("\\s");
        } else {
            out += c;
        }
    }
    return out;
}

XdgAutostart::XdgAutostart(QString folder) : folder_(std::move(folder)) {
    // EntryFile joins folder and name directly. An empty folder stays empty, because that is the
    // sign for "no folder".
    if (!folder_.isEmpty() && !folder_.endsWith(u'/')) {
        folder_ += u'/';
    }
}

QString XdgAutostart::EntryFile(const QString& valueName) const {
    if (folder_.isEmpty()) {
        return {};
    }
    const QString prefix = QString::fromUtf16(kValuePrefix);
    const bool clock = valueName.startsWith(prefix, Qt::CaseInsensitive);
    // Folding comes before escaping, so names that differ only in letter case share a file. After
    // the prefix, "Home 2" folds to "home 2" and escapes to "home_202": "_20" for the blank, then
    // the "2".
    const QString folded = (clock ? valueName.mid(prefix.size()) : valueName).toCaseFolded();
    QString stem = EscapeStem(folded);
    // The stem is plain ASCII by now, so its size in characters is its size in bytes. The hash
    // covers the whole folded name and keeps long names apart that share their first 180 bytes.
    if (stem.size() > kMaxStemBytes) {
        const QByteArray hash =
            QCryptographicHash::hash(folded.toUtf8(), QCryptographicHash::Sha256).toHex();
        stem = stem.left(kMaxStemBytes) + u'-' + QString::fromLatin1(hash.left(16));
    }
    return folder_ + (clock ? QStringLiteral("quorv-clock-") : QStringLiteral("quorv-run-")) +
           stem + QStringLiteral(".desktop");
}

std::optional<AutorunStore::Entry> XdgAutostart::ReadEntry(const QString& valueName) {
    QFile file(EntryFile(valueName));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QHash<QString, QString> keys = ReadMainGroup(file.readAll());
    // A file without the data key still counts as an entry, with empty Data; nullopt is left for a
    // file that cannot be opened or has no path.
    Entry entry;
    entry.Data = UnescapeDesktopString(keys.value(QStringLiteral("X-Quorv-Run-Data")));
    entry.Disabled =
        keys.value(QStringLiteral("Hidden")) == u"true" ||
        keys.value(QStringLiteral("X-GNOME-Autostart-enabled"), QStringLiteral("true")) == u"false";
    return entry;
}

bool XdgAutostart::WriteEntry(const QString& valueName, const QString& data,
                              const QStringList& command) {
    const QString path = EntryFile(valueName);
    if (path.isEmpty() || command.isEmpty() || !CreateFolderPath(folder_)) {
        return false;
    }
    QStringList exec;
    for (const QString& argument : command) {
        exec << QuoteExecArgument(argument);
    }
    // All values go into one arg() call, which fills the places in a single pass, so a "%1" inside
    // a clock name is not replaced in turn. Neither Hidden nor X-GNOME-Autostart-enabled is
    // written, so writing over an entry that was turned off turns it on again.
    const QString text =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=%1\n"
            "TryExec=%2\n"
            "Exec=%3\n"
            "Terminal=false\n"
            "X-Quorv-Run-Data=%4\n")
            .arg(EscapeDesktopString(valueName), EscapeDesktopString(command.first()),
                 EscapeDesktopString(exec.join(u' ')), EscapeDesktopString(data));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = text.toUtf8();
    // A short write is given up before commit, so the earlier file stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Also false when the value has no file, since there is then nothing to remove.
bool XdgAutostart::DeleteEntry(const QString& valueName) {
    const QString path = EntryFile(valueName);
    return !path.isEmpty() && QFile::remove(path);
}
