#pragma once

#include <QStringList>

// The command line as the program got it.
struct CommandLine {
    char* ProgramPath = nullptr;  // argv[0]
    QStringList Arguments;        // every argument after it, decoded, untouched
};

// Start-up, the event loop and the end of one clock process; returns the exit
// status: 0 for a clock that ran and ended, and for a clock that already ran in
// another process.
int Main(const CommandLine& commandLine);
