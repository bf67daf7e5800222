#include "app/mod_main.h"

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
    return Main(commandLine);
}
