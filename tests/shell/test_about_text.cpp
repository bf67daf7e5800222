// The about box's text and links, and which link is underlined.
#include <QtTest>

#include "shell/about_text.h"

namespace {

// Only the version numbers vary between callers; the texts stay fixed, so a test can spell out
// each expected line, character for character.
AboutContent Content(int major, int minor, int revision) {
    AboutContent content;
    content.Major = major;
    content.Minor = minor;
    content.Revision = revision;
    content.FileDescription = QStringLiteral("三环桌面时钟");
    content.LegalNotice = QStringLiteral("© 2026 Quorv & Soft");
    content.WebSite = QStringLiteral("https://quorvsoft.example/");
    content.MailAddress = QStringLiteral("help@quorvsoft.example");
    return content;
}

}  // namespace

// Checks the text functions and the underline state as plain values, with no box or window: each
// test builds its input, calls the function and compares strings.
class TestAboutText : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void sixLinesFromTheVersionInformation_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("first");
        QTest::newRow("this program") << 1 << 3 << 68 << "Quorv Clock 1.3.68";
        QTest::newRow("no leading zeros") << 2 << 0 << 5 << "Quorv Clock 2.0.5";
        QTest::newRow("wide numbers") << 10 << 12 << 1234 << "Quorv Clock 10.12.1234";
    }
    void sixLinesFromTheVersionInformation() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, first);
        // Splitting at CR LF gives six entries only if there are five line ends; the empty last
        // entry means the text ends with one, right after the legal notice.
        const QStringList lines = AboutText(Content(major, minor, revision)).split("\r\n");
        const QStringList expected{first, "", "三环桌面时钟", "", "© 2026 Quorv & Soft", ""};
        QCOMPARE(lines, expected);
        // Looks for a line feed whose preceding character is not a carriage return, so that no
        // line ends in a bare LF.
        QVERIFY(
            !AboutText(Content(major, minor, revision)).contains(QRegularExpression("[^\r]\n")));
    }

    void linksShowAndOpenTheirAddresses() {
        const AboutContent content = Content(1, 3, 68);
        QCOMPARE(AboutLinkCaption(content, 0), "官方网站：https://quorvsoft.example/");
        QCOMPARE(AboutLinkCaption(content, 1), "技术支持：help@quorvsoft.example");
        QCOMPARE(AboutLinkTarget(content, 0), "https://quorvsoft.example/");
        // The mail link's caption shows the bare address, while its target carries the "mailto:"
        // scheme; the web site is the same in both.
        QCOMPARE(AboutLinkTarget(content, 1), "mailto:help@quorvsoft.example");
    }

    // Moves as letters: 0 and 1 over a link, b over the background; then which
    // links are underlined, and after which moves the look changed.
    void underlineFollowsTheMoves_data() {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("underlined");
        QTest::addColumn<QString>("changes");
        QTest::newRow("nothing yet") << ""
                                     << "--"
                                     << "";
        QTest::newRow("over a link") << "0"
                                     << "u-"
                                     << "y";
        // Only the first move onto a link changes the look; the two further moves over the same
        // link report no change, hence "ynn".
        QTest::newRow("along a link") << "000"
                                      << "u-"
                                      << "ynn";
        QTest::newRow("link, background") << "0b"
                                          << "--"
                                          << "yy";
        QTest::newRow("background only") << "bb"
                                         << "--"
                                         << "nn";
        // Leaving the box straight from a link: nothing takes the underline away.
        QTest::newRow("one link, the other") << "01"
                                             << "uu"
                                             << "yy";
        // Move by move: 0 underlines the first link, 1 adds the second, b clears both, and 1
        // underlines the second alone. Each step changes something, so "yyyy", and "-u" remains.
        QTest::newRow("both, background, one") << "01b1"
                                               << "-u"
                                               << "yyyy";
    }
    void underlineFollowsTheMoves() {
        QFETCH(QString, moves);
        QFETCH(QString, underlined);
        QFETCH(QString, changes);
        // A new highlight for each row, so every sequence starts with neither link underlined.
        AboutLinkHighlight highlight;
        QString changed;
        for (const QChar move : moves) {
            // Both calls return whether the look changed, recorded as one letter per move;
            // digitValue() turns the character '0' or '1' into the link's index.
            const bool c = move == u'b' ? highlight.MoveOverBackground()
                                        : highlight.MoveOverLink(move.digitValue());
            changed += c ? u'y' : u'n';
        }
        QCOMPARE(changed, changes);
        QString shown;
        for (int link = 0; link < kAboutLinks; ++link) {
            shown += highlight.Underlined(link) ? u'u' : u'-';
        }
        QCOMPARE(shown, underlined);
        // Indexes outside 0 and 1 are harmless in whatever state the row left: moving over link 2
        // reports no change, and link -1 is not underlined.
        QVERIFY(!highlight.MoveOverLink(2));
        QVERIFY(!highlight.Underlined(-1));
    }
};

// No application object is created, since nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(TestAboutText)
#include "test_about_text.moc"
