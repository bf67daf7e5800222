/*
 * Turns the argument list into RegOptions in one pass from left to right. The operation decides
 * which option letters are allowed; an unknown operation allows none and is refused together with
 * a missing key.
 */
#include "tools/reg_options.h"

std::optional<RegOptions> ParseRegOptions(const QStringList& args) {
    RegOptions options;
    options.operation = args.value(0).toLower();
    options.key = args.value(1);
    QString allowed;
    if (options.operation == QLatin1String("query")) {
        allowed = QStringLiteral("v");
    } else if (options.operation == QLatin1String("add")) {
        allowed = QStringLiteral("vtdf");
    } else if (options.operation == QLatin1String("delete")) {
        allowed = QStringLiteral("vf");
    }
    if (allowed.isEmpty() || args.size() < 2) {
        return std::nullopt;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Arguments of another length give a null letter, which no allowed set contains.
        const QChar letter = arg.size() == 2 ? arg[1].toLower() : QChar();
        // startsWith: an empty argument has no first character to compare.
        if (!(arg.startsWith(u'/') || arg.startsWith(u'-')) || !allowed.contains(letter)) {
            return std::nullopt;
        }
        if (letter == u'f') {
            if (options.force) {
                return std::nullopt;
            }
            options.force = true;
            continue;
        }
        // An option at the end has no text to take, and a repeated one is refused rather than
        // replaced.
        if (i + 1 >= args.size() || options.values.contains(letter)) {
            return std::nullopt;
        }
        // Takes the next argument whatever it begins with, so /d -5 stores a negative number.
        options.values.insert(letter, args[++i]);
    }
    // A type or data needs a value to go to.
    if (!options.values.contains(u'v') &&
        (options.values.contains(u't') || options.values.contains(u'd'))) {
        return std::nullopt;
    }
    return options;
}
