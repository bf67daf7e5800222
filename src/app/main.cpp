#include <cstdio>

#include "app/mod_main.h"
#include "platform/x11/x11_display.h"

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
    // Qt ends the process without a display before any of our code could run, so
    // the display is checked first, and nothing has been written when it fails.
    if (const std::optional<QString> reason = CheckX11Display()) {
        std::fprintf(stderr, "Load GDI+ Error!\n%s\n", qPrintable(*reason));
        return 1;
    }
    return Main(commandLine);
}
