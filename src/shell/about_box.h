#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "shell/about_text.h"

class ShellOpener;

// The about box: emblem, logo, the about text, the web site and mail links, "&OK".
// White, 443 x 267, fixed size, out of the taskbar. Only the links react to the
// mouse: they underline when the pointer moves over them, and open their address
// through the shell when clicked.
class AboutBox : public QWidget {
    Q_OBJECT
  public:
    AboutBox(const AboutContent& content, ShellOpener& shell);

    QLabel& LabAbout() { return labAbout_; }
    QLabel& LabHome(int link) { return labHome_[link]; }
    QPushButton& Command1() { return command1_; }
    // The text as it was built, lines joined by CR LF.
    const QString& AboutTextShown() const { return aboutText_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int LinkOf(QObject* watched) const;
    void ShowUnderlines();

    const AboutContent content_;
    ShellOpener& shell_;
    QString aboutText_;
    AboutLinkHighlight highlight_;
    QLabel emblem_, logo_, separator_, labAbout_;
    QLabel labHome_[kAboutLinks];
    QPushButton command1_;
};
