/*
 * Builds the about box's texts and link targets from one AboutContent, and keeps track of which
 * links are underlined. The highlight holds state only: its move methods tell the caller whether
 * fonts need setting again.
 */
#include "shell/about_text.h"

#include "common/product_links.h"

AboutContent ProgramAboutContent() {
    AboutContent content;
    content.Major = QUORV_VERSION_MAJOR;
    content.Minor = QUORV_VERSION_MINOR;
    content.Revision = QUORV_VERSION_PATCH;
    content.FileDescription = QString::fromUtf16(kFileDescription);
    content.LegalNotice = QString::fromUtf16(kLegalNotice);
    content.WebSite = QString::fromUtf16(kProductWebSite);
    content.MailAddress = QString::fromUtf16(kSupportMailAddress);
    return content;
}

QString AboutText(const AboutContent& content) {
    const QString crlf = QStringLiteral("\r\n");
    const QString version =
        QStringLiteral("%1.%2.%3").arg(content.Major).arg(content.Minor).arg(content.Revision);
    return QStringLiteral("Quorv Clock ") + version + crlf + crlf + content.FileDescription + crlf +
           crlf + content.LegalNotice + crlf;
}

QString AboutLinkCaption(const AboutContent& content, int link) {
    return link == 0 ? QStringLiteral("官方网站：") + content.WebSite
                     : QStringLiteral("技术支持：") + content.MailAddress;
}

// The mail address is stored bare; the "mailto:" prefix makes the shell treat it as mail.
QString AboutLinkTarget(const AboutContent& content, int link) {
    return link == 0 ? content.WebSite : QStringLiteral("mailto:") + content.MailAddress;
}

// True only when the link was not underlined yet, so repeated moves over it cause no redraw. Other
// links keep their underline until MoveOverBackground clears them.
bool AboutLinkHighlight::MoveOverLink(int link) {
    if (link < 0 || link >= kAboutLinks || underlined_[link]) {
        return false;
    }
    underlined_[link] = true;
    return true;
}

bool AboutLinkHighlight::MoveOverBackground() {
    bool changed = false;
    for (bool& underlined : underlined_) {
        // The old state must be noted before the next line clears it.
        changed = changed || underlined;
        underlined = false;
    }
    return changed;
}

bool AboutLinkHighlight::Underlined(int link) const {
    return link >= 0 && link < kAboutLinks && underlined_[link];
}
