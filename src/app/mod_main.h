#pragma once

#include <QStringList>

// The command line as the program got it.
struct CommandLine {
    char* ProgramPath = nullptr;  // argv[0]
    QStringList Arguments;        // every argument after it, decoded, untouched
    // false when an argument was not valid text in the locale's encoding, so
    // that its decoded form stands for more than one name.
    bool ArgumentsDecoded = true;
};

// Start-up, the event loop and the end of one clock process; returns the exit
// status: 0 for a clock that ran and ended, and for a clock that already ran in
// another process; 1 for a clock name that cannot run (said in a message).
int Main(const CommandLine& commandLine);
