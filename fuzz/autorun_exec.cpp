// A clock's autorun entry as a desktop session reads it: the program's path (the
// input up to its first NUL, as UTF-8) and a clock name the manager accepts (the
// rest, as UTF-16) written as the Desktop Entry file, whose Exec= line is then read
// by the Desktop Entry rules, independently of the writer, and must give exactly
// [program, name]; the entry must also read back as ours.

#include <QFile>
#include <QStringDecoder>

#include "common/trim_at_null.h"
#include "fuzz_input.h"
#include "platform/linux/xdg_autostart.h"
#include "settings/autorun.h"
#include "settings/clock_catalogue.h"
#include "settings/clock_names.h"

namespace {

// The escapes of a string value; nullopt for one the rules do not know.
std::optional<QString> UnescapeString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size()) {
            return std::nullopt;
        }
        switch (value[i].unicode()) {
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
            case u'\\':
                out += u'\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

bool Reserved(QChar c) {
    return QStringView(u" \t\n\"'\\><~|&;$*?#()`").contains(c);
}

// The Exec= value split into arguments: blanks between them, double quotes
// around an argument with "\" before each of " ` $ \ inside, "%%" for "%".
// nullopt for what the rules leave undefined: a field code, a reserved
// character outside quotes, a lone "\" or an unescaped " ` $ inside them.
std::optional<QStringList> SplitExec(const QString& exec) {
    QStringList args;
    qsizetype i = 0;
    while (i < exec.size()) {
        if (exec[i] == u' ') {
            ++i;
            continue;
        }
        QString arg;
        const bool quoted = exec[i] == u'"';
        if (quoted) {
            ++i;
        }
        for (;; ++i) {
            if (i == exec.size()) {
                if (quoted) {
                    return std::nullopt;
                }
                break;
            }
            const QChar c = exec[i];
            if (quoted && c == u'"') {
                ++i;
                if (i < exec.size() && exec[i] != u' ') {
                    return std::nullopt;
                }
                break;
            }
            if (!quoted && c == u' ') {
                break;
            }
            if (c == u'%') {
                if (++i == exec.size() || exec[i] != u'%') {
                    return std::nullopt;
                }
                arg += u'%';
            } else if (quoted && c == u'\\') {
                if (++i == exec.size() || !QStringView(u"\"`$\\").contains(exec[i])) {
                    return std::nullopt;
                }
                arg += exec[i];
            } else if (quoted ? (c == u'`' || c == u'$') : Reserved(c)) {
                return std::nullopt;
            } else {
                arg += c;
            }
        }
        args << arg;
    }
    return args;
}

// The Exec= values of the [Desktop Entry] group.
QStringList ExecValues(const QByteArray& file) {
    QStringList values;
    bool inMain = false;
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith('[')) {
            inMain = line == "[Desktop Entry]";
        } else if (inMain && line.startsWith("Exec=")) {
            values << QString::fromUtf8(line.mid(5));
        }
    }
    return values;
}

// A text as it comes back from the middle of a UTF-8 file: unpaired surrogates
// replaced, a byte-order mark kept (QString::fromUtf8 would drop a leading one).
QString ThroughUtf8(const QString& text) {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
        .decode(text.toUtf8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const qsizetype nul = bytes.indexOf('\0');
    const QString program = u'/' + FuzzUtf8(bytes.left(nul < 0 ? bytes.size() : nul));
    const QString name = TrimAtNull(FuzzUtf16(nul < 0 ? QByteArray() : bytes.mid(nul + 1)));
    if (NewClockNameRefusal(ParseCatalogue(QString()), QString(), name)) {
        return 0;
    }

    XdgAutostart entries(FuzzFolder() + QStringLiteral("/autostart"));
    const QString valueName = AutorunValueName(name);
    const QString runData = AutorunData(program, name);
    FUZZ_CHECK(entries.WriteEntry(valueName, runData, {program, name}));

    QFile file(entries.EntryFile(valueName));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QStringList execs = ExecValues(file.readAll());
    FUZZ_CHECK(execs.size() == 1);
    const std::optional<QString> exec = UnescapeString(execs[0]);
    FUZZ_CHECK(exec);
    const std::optional<QStringList> args = SplitExec(*exec);
    FUZZ_CHECK(args);
    FUZZ_CHECK(*args == (QStringList{ThroughUtf8(program), ThroughUtf8(name)}));

    const std::optional<AutorunStore::Entry> entry = entries.ReadEntry(valueName);
    FUZZ_CHECK(entry && !entry->Disabled && entry->Data == ThroughUtf8(runData));
    FUZZ_CHECK(entries.DeleteEntry(valueName));
    return 0;
}
