/*
 * Tells the program's own options from a clock's name, and builds arguments that are read back as
 * the same name. ReadCommandLineOptions and ClockStartArguments must agree on what counts as an
 * option, which is why both ask IsOption.
 */
#include "common/command_line_options.h"

namespace {

const QString kEndOfOptions = QStringLiteral("--");

bool IsOption(const QString& argument) {
    return argument == u"--help" || argument == u"-h" || argument == u"--version";
}

}  // namespace

CommandLineRequest ReadCommandLineOptions(const QStringList& arguments) {
    CommandLineRequest request;
    // An option counts only when it stands alone. With "--help me" both words stay and name a
    // clock.
    if (arguments.size() == 1 && IsOption(arguments.constFirst())) {
        request.Request = arguments.constFirst() == u"--version" ? CommandLineRequest::Version
                                                                 : CommandLineRequest::Help;
        return request;
    }
    request.ClockArguments = arguments;
    if (!arguments.isEmpty() && arguments.constFirst() == kEndOfOptions) {
        // Only the first "--" goes: "-- --help" names the clock "--help", and "--" by itself
        // leaves no arguments, the same as giving no name.
        request.ClockArguments.removeFirst();
    }
    return request;
}

QStringList ClockStartArguments(const QString& clockName) {
    // A clock named "--version" would otherwise print the version instead of starting; it is
    // passed as "--" and "--version". Other names go as one argument, so blanks inside them
    // survive.
    if (IsOption(clockName) || clockName == kEndOfOptions) {
        return {kEndOfOptions, clockName};
    }
    return {clockName};
}

QString CommandLineHelpText(const QString& programName) {
    return QStringLiteral(
               "Usage: %1 [NAME]\n"
               "       %1 -- NAME\n"
               "Shows the clock NAME on the desktop (all arguments joined by single\n"
               "blanks). Without a name: the clock \"Default\" when it is the only one,\n"
               "else a choice of the clocks there are.\n"
               "\n"
               "  -h, --help     show this help and end\n"
               "      --version  show the version and end\n"
               "  --             what follows is the name, even when it reads as an option\n")
        .arg(programName);
}
