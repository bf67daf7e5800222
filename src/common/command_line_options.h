#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. The arguments name a clock, as they always
// did; only an argument list that is exactly "--help", "-h" or "--version" is
// answered instead, and a first "--" ends the options, so that every name can
// still be run ("quorv-clock -- --help" runs the clock "--help").
struct CommandLineRequest {
    enum Kind { RunClock, Help, Version };
    Kind Request = RunClock;
    // For RunClock: the arguments that make the clock's name.
    QStringList ClockArguments;
};

CommandLineRequest ReadCommandLineOptions(const QStringList& arguments);

// The arguments that start the clock `clockName` again (another clock's start,
// the autostart entry): the name alone, after "--" when it would be read as an
// option.
QStringList ClockStartArguments(const QString& clockName);

// The answer to --help, for standard output.
QString CommandLineHelpText(const QString& programName);
