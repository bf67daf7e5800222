// quorv-reg: looks at and changes the clocks' registry from a shell, in the manner
// of the Windows reg command. Values are read through the registry layer, so they
// show as the clock sees them; they are written straight to the store, so that
// anything another program might have stored can be planted.

#include <unistd.h>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/linux/sqlite_store.h"
#include "settings/registry.h"
#include "tools/reg_data.h"
#include "tools/reg_options.h"

namespace {

constexpr int kOk = 0;
// Also the exit code when the user answers no or could not be asked.
constexpr int kFailed = 1;

const char* const kNotFound = "The system was unable to find the specified registry key or value.";

// Flushes at once, because the question in Confirm has no newline at its end and must be on the
// screen before the answer is read.
void Print(FILE* stream, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
    std::fflush(stream);
}

// Returns the exit code, so that a caller can report and leave in one statement. The newline is
// added here; messages come without one.
int Error(const QString& message) {
    Print(stderr, QStringLiteral("ERROR: ") + message + u'\n');
    return kFailed;
}

int Done() {
    Print(stdout, QStringLiteral("The operation completed successfully.\n"));
    return kOk;
}

QString Usage() {
    return QStringLiteral(
               "Usage:\n"
               "  quorv-reg query KEY [/v NAME]\n"
               "  quorv-reg add KEY [/v NAME [/t TYPE] /d DATA] [/f]\n"
               "  quorv-reg delete KEY [/v NAME] [/f]\n"
               "\n"
               "  KEY      a root name and the path below it, as in\n"
               "           HKEY_CURRENT_USER\\Software\\Quorv Clock\\System. Root names are\n"
               "           written out (any letter case); only HKEY_CURRENT_USER holds data\n"
               "           and can be written, the other six are empty.\n"
               "  /v NAME  the value; without /v, query lists the key, add creates it and\n"
               "           delete deletes it (a key with subkeys is not deleted).\n"
               "  /t TYPE  REG_SZ (the default), REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY or\n"
               "           REG_DWORD.\n"
               "  /d DATA  REG_SZ, REG_EXPAND_SZ: the text, stored as UTF-8 without a NUL\n"
               "           at the end, as the clock stores it. \\0 stands for a NUL and \\\\\n"
               "           for one backslash; other backslashes stand for themselves. So\n"
               "           \"text\\0\" stores the text with a terminating NUL, as many other\n"
               "           programs do.\n"
               "           REG_MULTI_SZ: the strings separated by \\0.\n"
               "           REG_BINARY: two hexadecimal digits per byte.\n"
               "           REG_DWORD: a decimal number from -2147483648 to 4294967295, or\n"
               "           0x and up to 8 hexadecimal digits.\n"
               "  /f       overwrite or delete without asking.\n"
               "\n"
               "Options may also be written -v, -t, -d, -f. Query shows texts with the same\n"
               "escapes and numbers in hexadecimal.\n"
               "Registry file: ") +
           DefaultRegistryFile() + u'\n';
}

// Asks on a terminal; without one, refuses with `refusal` and says how to go ahead.
bool Confirm(const QString& question, const QString& refusal) {
    // Standard input is what counts here, so an answer piped into the tool is refused as well; a
    // script has to pass /f.
    if (!::isatty(STDIN_FILENO)) {
        Error(refusal + QStringLiteral(" Input is not a terminal, so nobody was asked; add /f "
                                       "to go ahead without asking."));
        return false;
    }
    Print(stdout, question + u' ');
    std::string answer;
    // At the end of input the answer stays empty, which counts as no.
    std::getline(std::cin, answer);
    const QString reply = QString::fromStdString(answer).trimmed().toLower();
    if (reply == QLatin1String("y") || reply == QLatin1String("yes")) {
        return true;
    }
    Print(stdout, QStringLiteral("The operation was canceled.\n"));
    return false;
}

// Carries out one parsed command on the store. Run checks the key and opens the store before it
// hands over to Query, Add or Delete, so these three can rely on a well-formed path below
// HKEY_CURRENT_USER and an open store. Their return values are the program's exit codes.
class RegTool {
  public:
    RegTool(const RegOptions& options, SqliteStore& store)
        : options_(options),
          store_(store),
          registry_(store),
          path_(ParseRegistryPath(options.key)) {}

    // The key's text is checked before the store is opened, so a mistyped key is reported as such
    // even when the registry file cannot be used.
    int Run() {
        if (path_.root == RegRoot::None) {
            const QString root = options_.key.section(u'\\', 0, 0);
            return Error(QStringLiteral("Unknown root \"%1\"; write it out, as in "
                                        "HKEY_CURRENT_USER.")
                             .arg(root));
        }
        // An empty part means doubled backslashes, as in A\\B, or two at the end, since KeyPath
        // drops one. The root alone has an empty path, which would also split into one empty part,
        // so it is let through first.
        if (!KeyPath().isEmpty() && KeyPath().split(u'\\').contains(QString())) {
            return Error(QStringLiteral("Invalid key name \"%1\".").arg(options_.key));
        }
        if (path_.root != RegRoot::CurrentUser) {
            // The other roots hold nothing, so a query gets the same answer as for a key that does
            // not exist, while add and delete are refused.
            if (options_.operation == QLatin1String("query")) {
                return Error(QLatin1String(kNotFound));
            }
            return Error(QStringLiteral("Only HKEY_CURRENT_USER can be written."));
        }
        if (!store_.Open()) {
            return Error(QStringLiteral("Cannot use the registry file %1: %2")
                             .arg(store_.File(), store_.LastError()));
        }
        if (options_.operation == QLatin1String("query")) {
            return Query();
        }
        if (options_.operation == QLatin1String("add")) {
            return Add();
        }
        // ParseRegOptions lets through three operations, so this one is delete.
        return Delete();
    }

  private:
    // The path below the root; one trailing backslash is ignored, as the store does.
    QString KeyPath() const {
        QString key = path_.keyPath;
        if (key.endsWith(u'\\')) {
            key.chop(1);
        }
        return key;
    }
    QString ShownKey() const {
        const QString root = options_.key.section(u'\\', 0, 0).toUpper();
        return KeyPath().isEmpty() ? root : root + u'\\' + KeyPath();
    }
    // Compares names without regard to letter case and returns the stored record, so that a query
    // prints the name as it is stored and not as it was typed.
    std::optional<RawNamedValue> FindValue(const QString& name) const {
        for (const RawNamedValue& value : store_.Values(KeyPath())) {
            if (value.name.toCaseFolded() == name.toCaseFolded()) {
                return value;
            }
        }
        return std::nullopt;
    }
    QString ValueLine(const RawNamedValue& value) const {
        // Reads the value a second time, through the registry layer and with the root in the key.
        // The raw record gives the type and bytes, this one what the clock sees; FormatRegData
        // needs both.
        const RegValue read = registry_.ReadRegValue(options_.key, value.name);
        const QString name = value.name.isEmpty() ? QStringLiteral("(Default)") : value.name;
        // One arg call with three texts replaces the markers in a single pass. Chained calls would
        // also replace a %2 that happens to stand in a value's name.
        return QStringLiteral("    %1    %2    %3\n")
            .arg(name, RegTypeName(value.value.type), FormatRegData(value.value, read));
    }
    // Reports the store's last error, so it has to follow the failed write with no other store
    // call in between.
    int WriteFailed() const {
        return Error(
            QStringLiteral("Cannot write to %1: %2").arg(store_.File(), store_.LastError()));
    }

    // Collects the output and prints it at the end, so a value that is not found leaves just the
    // error message and no key heading.
    int Query() {
        if (!store_.KeyExists(KeyPath())) {
            return Error(QLatin1String(kNotFound));
        }
        QString out = u'\n' + ShownKey() + u'\n';
        if (options_.values.contains(u'v')) {
            // An empty name after /v finds the unnamed value, the one listed as (Default).
            const std::optional<RawNamedValue> value = FindValue(options_.values[u'v']);
            if (!value) {
                return Error(QLatin1String(kNotFound));
            }
            Print(stdout, out + ValueLine(*value) + u'\n');
            return kOk;
        }
        const QList<RawNamedValue> values = store_.Values(KeyPath());
        for (const RawNamedValue& value : values) {
            out += ValueLine(value);
        }
        // A blank line closes the block of values; a key that has none goes straight on to its
        // subkeys.
        if (!values.isEmpty()) {
            out += u'\n';
        }
        for (const QString& sub : store_.SubKeys(KeyPath())) {
            out += ShownKey() + u'\\' + sub + u'\n';
        }
        Print(stdout, out);
        return kOk;
    }

    // Type and data are checked before the overwrite question, so nobody is asked about a command
    // that cannot succeed.
    int Add() {
        if (!options_.values.contains(u'v')) {
            // The parser has already refused /t and /d without /v, and /f makes no difference
            // here.
            return store_.CreateKey(KeyPath()) ? Done() : WriteFailed();
        }
        const QString name = options_.values[u'v'];
        const QString typeName = options_.values.value(u't', QStringLiteral("REG_SZ"));
        const std::optional<std::uint32_t> type = RegTypeFromName(typeName);
        if (!type) {
            return Error(QStringLiteral("Invalid type \"%1\"; use REG_SZ, REG_EXPAND_SZ, "
                                        "REG_MULTI_SZ, REG_BINARY or REG_DWORD.")
                             .arg(typeName));
        }
        // The other types may go without /d and then get empty data: no bytes for texts and
        // REG_BINARY, a single NUL for REG_MULTI_SZ. A number has no such empty form.
        if (*type == REG_DWORD && !options_.values.contains(u'd')) {
            return Error(QStringLiteral("REG_DWORD needs /d with a number."));
        }
        const RegDataResult data = EncodeRegData(*type, options_.values.value(u'd'));
        if (!data.value) {
            return Error(data.error + u'.');
        }
        // The order of the tests matters: with /f the store is not searched, and the question
        // comes up just for a value that exists.
        if (!options_.force && store_.GetValue(KeyPath(), name) &&
            !Confirm(QStringLiteral("Value %1 exists, overwrite(Yes/No)?").arg(name),
                     QStringLiteral("Value %1 exists and was not overwritten.").arg(name))) {
            // Confirm has already told the user why nothing was written.
            return kFailed;
        }
        return store_.SetValue(KeyPath(), name, *data.value) ? Done() : WriteFailed();
    }

    // Deletes one value with /v, otherwise the key itself. Existence is checked even with /f, so
    // deleting something that is not there fails with the not-found message. The question comes
    // after the other checks.
    int Delete() {
        if (options_.values.contains(u'v')) {
            const QString name = options_.values[u'v'];
            if (!store_.GetValue(KeyPath(), name)) {
                return Error(QLatin1String(kNotFound));
            }
            if (!options_.force &&
                !Confirm(QStringLiteral("Delete the registry value %1 (Yes/No)?").arg(name),
                         QStringLiteral("Value %1 was not deleted.").arg(name))) {
                return kFailed;
            }
            return store_.DeleteValue(KeyPath(), name) ? Done() : WriteFailed();
        }
        // Tested first, since an empty path stands for the root and not for a key below it.
        if (KeyPath().isEmpty()) {
            return Error(QStringLiteral("The root key cannot be deleted."));
        }
        if (!store_.KeyExists(KeyPath())) {
            return Error(QLatin1String(kNotFound));
        }
        // /f does not override this. Values in the key do not stop the deletion.
        if (!store_.SubKeys(KeyPath()).isEmpty()) {
            return Error(QStringLiteral("%1 has subkeys; delete them first.").arg(ShownKey()));
        }
        if (!options_.force &&
            !Confirm(
                QStringLiteral("Permanently delete the registry key %1 (Yes/No)?").arg(ShownKey()),
                QStringLiteral("%1 was not deleted.").arg(ShownKey()))) {
            return kFailed;
        }
        return store_.DeleteKey(KeyPath()) ? Done() : WriteFailed();
    }

    // References to objects that main owns; both have to outlive the tool.
    const RegOptions& options_;
    SqliteStore& store_;
    Registry registry_;
    ParsedRegistryPath path_;
};

}  // namespace

int main(int argc, char** argv) {
    // Has to exist before arguments() is called, which returns the command line already decoded;
    // mid(1) drops the program's name.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        // A call without arguments is a mistake, so the usage goes to stderr with a failure code;
        // help that was asked for goes to stdout with success.
        Print(stderr, Usage());
        return kFailed;
    }
    // Looked at before the options are parsed, because ParseRegOptions refuses a single argument.
    // Help is recognised in the first place alone.
    const QString first = args[0].toLower();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
        first == QLatin1String("/?") || first == QLatin1String("-?")) {
        Print(stdout, Usage());
        return kOk;
    }
    const std::optional<RegOptions> options = ParseRegOptions(args);
    if (!options) {
        return Error(QStringLiteral("Invalid syntax.\nType \"quorv-reg --help\" for usage."));
    }
    SqliteStore store(DefaultRegistryFile());
    return RegTool(*options, store).Run();
}
