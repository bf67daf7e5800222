#include "shell/about_box.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "settings/shell_open.h"

namespace {

// The separator strip's picture, stretched across the box: white, its middle
// row light blue but for 5 pixels at each end.
QPixmap SeparatorPicture() {
    QImage strip(242, 3, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int x = 5; x < strip.width() - 5; ++x) {
        strip.setPixel(x, 1, qRgb(0xD6, 0xE5, 0xF5));
    }
    return QPixmap::fromImage(strip);
}

// Pieces that take the mouse for themselves, so that a move over them is not
// one over the background.
void KeepMouse(QWidget& piece) {
    piece.setAttribute(Qt::WA_NoMousePropagation);
}

}  // namespace

AboutBox::AboutBox(const AboutContent& content, ShellOpener& shell)
    : content_(content), shell_(shell), aboutText_(AboutText(content)) {
    // Customised, so that the window manager offers a close box and nothing else.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("关于 Quorv Clock"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing it never ends the clock.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(443, 267);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // A face as narrow as the one the box was laid out for, so that the texts fit
    // its fixed width.
    QFont narrow = font();
    narrow.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    narrow.setPointSize(9);
    setFont(narrow);

    emblem_.setParent(this);
    emblem_.setGeometry(5, 6, 128, 128);
    emblem_.setPixmap(QPixmap(QStringLiteral(":/icons/128.png")));
    logo_.setParent(this);
    logo_.setGeometry(5, 144, 128, 64);
    logo_.setPixmap(QPixmap(QStringLiteral(":/LOGO")));

    labAbout_.setParent(this);
    labAbout_.setTextFormat(Qt::PlainText);  // an ampersand shows as typed
    labAbout_.setText(QString(aboutText_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    labAbout_.move(149, 20);
    labAbout_.adjustSize();

    const QPoint linkPlaces[kAboutLinks] = {{150, 159}, {150, 183}};
    for (int link = 0; link < kAboutLinks; ++link) {
        QLabel& label = labHome_[link];
        label.setParent(this);
        label.setTextFormat(Qt::PlainText);
        label.setText(AboutLinkCaption(content_, link));
        QPalette blue = label.palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        label.setPalette(blue);
        label.setCursor(Qt::PointingHandCursor);
        label.setMouseTracking(true);
        label.move(linkPlaces[link]);
        label.adjustSize();
        label.installEventFilter(this);
    }

    separator_.setParent(this);
    separator_.setGeometry(0, 228, 442, 3);
    separator_.setScaledContents(true);
    separator_.setPixmap(SeparatorPicture());

    command1_.setParent(this);
    command1_.setText(QStringLiteral("&OK"));
    command1_.setGeometry(328, 236, 107, 25);
    command1_.setDefault(true);
    connect(&command1_, &QPushButton::clicked, this, &QWidget::close);

    for (QWidget* piece : {static_cast<QWidget*>(&emblem_), static_cast<QWidget*>(&logo_),
                           static_cast<QWidget*>(&separator_), static_cast<QWidget*>(&labAbout_),
                           static_cast<QWidget*>(&labHome_[0]), static_cast<QWidget*>(&labHome_[1]),
                           static_cast<QWidget*>(&command1_)}) {
        KeepMouse(*piece);
    }
}

int AboutBox::LinkOf(QObject* watched) const {
    for (int link = 0; link < kAboutLinks; ++link) {
        if (watched == &labHome_[link]) {
            return link;
        }
    }
    return -1;
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    const int link = LinkOf(watched);
    if (link < 0) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseMove && highlight_.MoveOverLink(link)) {
        ShowUnderlines();
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click: pressed and released over the link. A failed open is not reported.
        if (mouse->button() == Qt::LeftButton &&
            labHome_[link].rect().contains(mouse->position().toPoint())) {
            shell_.Open(AboutLinkTarget(content_, link));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AboutBox::mouseMoveEvent(QMouseEvent* event) {
    if (highlight_.MoveOverBackground()) {
        ShowUnderlines();
    }
    QWidget::mouseMoveEvent(event);
}

void AboutBox::ShowUnderlines() {
    for (int link = 0; link < kAboutLinks; ++link) {
        QFont font = labHome_[link].font();
        font.setUnderline(highlight_.Underlined(link));
        labHome_[link].setFont(font);
    }
}

void AboutBox::paintEvent(QPaintEvent*) {
    // The bottom band behind "&OK", its left, right and bottom edges outside the box.
    QPainter p(this);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRect(-20, 229, 467 - 1, 43 - 1);
}
