/*
 * Checks, as tables of input and expected output, how an argument list becomes an option request
 * or a clock name, and how the name becomes the window caption. ReadCommandLineOptions first takes
 * options apart from names; ArgumentText, TrimAtNull and ClockCaption then turn the remaining
 * arguments into the caption. ClockStartArguments is tested as the reverse of the first step. No
 * state is kept between rows, so their order does not matter.
 */
#include <QTest>

#include "common/clock_identity.h"
#include "common/command_line_options.h"
#include "common/trim_at_null.h"

// The clock's name from the command line and the texts made from it.
class TestClockIdentity : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Only an argument list that is exactly one option is answered; a first "--"
    // ends the options; everything else names a clock, as it always did. The
    // arguments that start a clock again read back as its name.
    void commandLineOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("request");
        QTest::addColumn<QStringList>("clockArguments");
        // The column holds int, and QTest wants the streamed type to match the column exactly,
        // hence this constant and the int() casts below.
        const int run = CommandLineRequest::RunClock;
        QTest::newRow("no arguments") << QStringList{} << run << QStringList{};
        QTest::newRow("a name") << QStringList{"New", "York"} << run << QStringList{"New", "York"};
        QTest::newRow("--help") << QStringList{"--help"} << int(CommandLineRequest::Help)
                                << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << int(CommandLineRequest::Help) << QStringList{};
        QTest::newRow("--version")
            << QStringList{"--version"} << int(CommandLineRequest::Version) << QStringList{};
        // The first "--" is dropped and what follows is taken as it stands, so a clock can be
        // named "--help".
        QTest::newRow("-- --help") << QStringList{"--", "--help"} << run << QStringList{"--help"};
        QTest::newRow("-- --") << QStringList{"--", "--"} << run << QStringList{"--"};
        QTest::newRow("-- alone") << QStringList{"--"} << run << QStringList{};
        QTest::newRow("--help with more")
            << QStringList{"--help", "me"} << run << QStringList{"--help", "me"};
        QTest::newRow("other dashes") << QStringList{"-x"} << run << QStringList{"-x"};
        // The argument is compared whole and untrimmed, so the trailing blank makes it a name.
        QTest::newRow("--help inside one argument")
            << QStringList{"--help "} << run << QStringList{"--help "};
    }
    void commandLineOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(int, request);
        QFETCH(QStringList, clockArguments);
        const CommandLineRequest read = ReadCommandLineOptions(arguments);
        QCOMPARE(int(read.Request), request);
        QCOMPARE(read.ClockArguments, clockArguments);
        // Passed bare, "--help" would be read as a request for help and "--" would leave no name
        // at all, as the table shows. ClockStartArguments therefore has to protect such names, and
        // each must come back as a single argument.
        for (const QString name : {"Beijing", "--help", "-h", "--version", "--", "-x"}) {
            const CommandLineRequest again = ReadCommandLineOptions(ClockStartArguments(name));
            QCOMPARE(int(again.Request), int(CommandLineRequest::RunClock));
            QCOMPARE(again.ClockArguments, QStringList{name});
        }
    }

    void trimAtNull_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("plain") << "Beijing"
                               << "Beijing";
        QTest::newRow("blanks both ends") << "  Beijing "
                                          << "Beijing";
        QTest::newRow("inner blanks stay") << " New  York "
                                           << "New  York";
        // The length of 10 covers "Tokyo", the NUL and "junk"; without it fromUtf16 would stop at
        // the NUL and the row would test nothing.
        QTest::newRow("cut at the first NUL") << QString::fromUtf16(u"Tokyo\0junk", 10) << "Tokyo";
        // Fixes the order of the steps: cut first, then trim. Trimming first would stop at the NUL
        // and leave the two blanks behind "Tokyo".
        QTest::newRow("blanks before the NUL") << QString::fromUtf16(u"Tokyo  \0", 8) << "Tokyo";
        QTest::newRow("NUL first") << QString::fromUtf16(u"\0Tokyo", 6) << "";
        // Only the ordinary blank is trimmed, so the last character goes and the newline before it
        // stays. QString::trimmed() would also take the tab, the newline and the no-break space of
        // the next row.
        QTest::newRow("tabs and newlines stay") << "\tTokyo\n "
                                                << "\tTokyo\n";
        QTest::newRow("no-break space stays")
            << QString::fromUtf16(u"\u00A0Tokyo") << QString::fromUtf16(u"\u00A0Tokyo");
        QTest::newRow("only blanks") << "    "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void trimAtNull() {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimAtNull(text), trimmed);
    }

    // The name is the whole argument text: joined by single blanks, then trimmed;
    // nothing is unquoted and Qt's own options are names like any other.
    void clockNameFromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("caption");
        QTest::newRow("none") << QStringList{} << "Quorv Clock {}";
        QTest::newRow("one") << QStringList{"Beijing"} << "Quorv Clock {Beijing}";
        QTest::newRow("blanks around") << QStringList{"  Beijing "} << "Quorv Clock {Beijing}";
        // Joining gives " New", a blank and " York ", that is " New  York "; trimming the ends
        // leaves two blanks inside.
        QTest::newRow("several, blanks kept inside")
            << QStringList{" New", " York "} << "Quorv Clock {New  York}";
        QTest::newRow("quotes stay") << QStringList{"\"Beijing\""} << "Quorv Clock {\"Beijing\"}";
        QTest::newRow("Qt option") << QStringList{"-name", "X"} << "Quorv Clock {-name X}";
        QTest::newRow("braces") << QStringList{"{a}"} << "Quorv Clock {{a}}";
        QTest::newRow("Chinese") << QStringList{"北京"} << "Quorv Clock {北京}";
    }
    void clockNameFromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, caption);
        // Trimming comes after joining: done on each argument, it would lose one of the inner
        // blanks in the row with several arguments.
        QCOMPARE(ClockCaption(TrimAtNull(ArgumentText(arguments))), caption);
    }
};

// These are plain string functions, so no application object is created.
QTEST_APPLESS_MAIN(TestClockIdentity)
#include "test_clock_identity.moc"
