#include <cstdio>

#include "app/mod_main.h"
#include "common/command_line_options.h"
#include "settings/install_record.h"

int main(int argc, char** argv) {
    // The clock's name is the whole argument text, so the arguments are taken
    // here, before Qt could remove any it knows.
    CommandLine commandLine;
    commandLine.ProgramPath = argv[0];
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        commandLine.Arguments << QString::fromLocal8Bit(bytes);
        commandLine.ArgumentsDecoded =
            commandLine.ArgumentsDecoded && commandLine.Arguments.last().toLocal8Bit() == bytes;
    }
    // Answered without a display.
    const CommandLineRequest request = ReadCommandLineOptions(commandLine.Arguments);
    if (request.Request == CommandLineRequest::Help) {
        std::fputs(qPrintable(CommandLineHelpText(QStringLiteral("quorv-clock"))), stdout);
        return 0;
    }
    if (request.Request == CommandLineRequest::Version) {
        std::printf("quorv-clock %s\n", qPrintable(ProgramVersionText()));
        return 0;
    }
    commandLine.Arguments = request.ClockArguments;
    return Main(commandLine);
}
