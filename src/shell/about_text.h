#pragma once

#include <QString>

// What the about box tells about the program: its version information and
// the product's two addresses.
struct AboutContent {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    QString FileDescription;
    QString LegalNotice;
    QString WebSite;      // shown and opened as it stands
    QString MailAddress;  // shown as it stands, opened as "mailto:" + it
};

// The version and texts this program was built with (CMake's version and build
// settings).
AboutContent ProgramAboutContent();

// The six lines of the about box, joined by CR LF: name and version, an empty
// line, the description, an empty line, the legal notice, an empty line.
QString AboutText(const AboutContent& content);

// The two links, LabHome (0) the web site and LabHome (1) the mail address.
constexpr int kAboutLinks = 2;
QString AboutLinkCaption(const AboutContent& content, int link);
QString AboutLinkTarget(const AboutContent& content, int link);

// Which link is underlined. A move over a link underlines it; only a move over
// the box's own background takes the underlines away, so a link the pointer
// left straight out of the box stays underlined.
class AboutLinkHighlight {
  public:
    // true when the link's look changed.
    bool MoveOverLink(int link);
    // true when a link's look changed.
    bool MoveOverBackground();
    bool Underlined(int link) const;

  private:
    bool underlined_[kAboutLinks] = {};
};
