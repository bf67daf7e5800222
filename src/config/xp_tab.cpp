/*
 * Shows a TabStrip on screen and feeds it with Qt's events. Each event or timer tick goes to the
 * strip first, then Follow brings the timer in line with the strip's poll flag and asks for a
 * repaint. Painting only reads the strip's pieces, so a change to the strip has to be followed by
 * Follow to be seen.
 */
#include "config/xp_tab.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "config/config_texts.h"
#include "config/tab_bar_images.h"

namespace {

// These have no alpha byte; QColor's QRgb constructor ignores it and makes them opaque.
constexpr QRgb kBorder = 0xC0C0C0;
constexpr QRgb kPlainFill = 0xF2F2ED;
constexpr QRgb kShadow = 0xE0E0E0;
constexpr int kPollMs = 10;
constexpr qreal kCornerRadius = 3;

QImage ToImage(const TabBarImage& bar) {
    QImage image(bar.Width, bar.Height, QImage::Format_ARGB32);
    for (int y = 0; y < bar.Height; ++y) {
        for (int x = 0; x < bar.Width; ++x) {
            image.setPixel(x, y, bar.Pixels[static_cast<std::size_t>(y * bar.Width + x)]);
        }
    }
    return image;
}

QRect ToQRect(const TabRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// A one-pixel border inside the rectangle, as the shapes draw theirs.
QRectF BorderRect(const TabRect& r) {
    // The half pixel puts the pen's centre mid-pixel: a body at x 2, 80 wide, gets its edges at
    // 2.5 and 81.5, so the line fills columns 2 and 81 and does not spill outside.
    return QRectF(r.Left, r.Top, r.Width, r.Height).adjusted(0.5, 0.5, -0.5, -0.5);
}

}  // namespace

XPTab::XPTab(QWidget* parent)
    : QWidget(parent),
      hoverBar_(ToImage(HoverBarImage())),
      selectionBar_(ToImage(SelectionBarImage())) {
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &XPTab::PollPointer);
    // The strip starts with its poll flag set, so the timer has to run from the start as well.
    pollTimer_.start();
}

void XPTab::SetTabCount(std::int16_t value) {
    strip_.SetTabCount(value);
    Follow();
}

void XPTab::SetTabSelect(std::int16_t value) {
    strip_.SetTabSelect(value);
    Follow();
}

void XPTab::PollPointer() {
    // The global cursor position is asked for because no move events arrive once the pointer has
    // left the widget.
    const QPoint at = mapFromGlobal(QCursor::pos());
    strip_.PollPointer(at.x(), at.y());
    Follow();
}

void XPTab::Follow() {
    // A running timer is left alone: starting it again would restart its 10 ms interval, and a
    // quick series of moves could keep it from ever firing.
    if (strip_.Polling() && !pollTimer_.isActive()) {
        pollTimer_.start();
    } else if (!strip_.Polling()) {
        pollTimer_.stop();
    }
    update();
}

void XPTab::resizeEvent(QResizeEvent*) {
    strip_.Resize(width(), height());
    Follow();
}

void XPTab::showEvent(QShowEvent*) {
    const QWidget* host = parentWidget();
    background_ = (host ? host->palette() : palette()).color(QPalette::Window);
    strip_.Shown();
    Follow();
}

void XPTab::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    strip_.MouseMove(at.x(), at.y());
    Follow();
}

void XPTab::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool pressed = strip_.MousePress(at.x(), at.y());
    // The strip is settled and the repaint requested before the host hears of the press, so a slot
    // that reads or changes TabSelect works on the new state.
    Follow();
    if (pressed) {
        Q_EMIT MouseDown(strip_.TabSelect());
    }
}

void XPTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor window = palette().color(QPalette::Base);
    const int w = strip_.Width();
    const int h = strip_.Height();
    p.fillRect(rect(), background_.isValid() ? background_ : palette().color(QPalette::Window));

    // Back to front: bodies and shadow lines, captions, bars, page frame, joint strip.
    const int last = std::min<int>(strip_.TabCount(), kTabPieces - 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The bound caps a TabCount above 3 at the last piece; a negative one draws no tabs.
    for (int i = 0; i <= last; ++i) {
        const TabPiece& body = strip_.Bodies[i];
        p.setPen(QColor(kBorder));
        p.setBrush(body.Selected ? window : QColor(kPlainFill));
        p.drawRoundedRect(BorderRect(body.Rect), kCornerRadius, kCornerRadius);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // The shadow takes the last row and column, which the frame leaves free: at 330 by 200 the
    // frame ends at column 328 and row 198, the shadow lies on 329 and 199.
    p.fillRect(2, h - 1, w - 2, 1, QColor(kShadow));
    p.fillRect(w - 1, 24, 1, h - 24, QColor(kShadow));

    p.setPen(Qt::black);
    for (int i = 0; i <= last; ++i) {
        const TabPiece& caption = strip_.Captions[i];
        QFont f = font();
        f.setBold(caption.Selected);
        p.setFont(f);
        p.drawText(ToQRect(caption.Rect), Qt::AlignHCenter | Qt::AlignTop,
                   ConfigTexts::ToQString(ConfigTexts::kTabCaptions[i]));
    }

    if (strip_.HoverBarVisible) {
        p.drawImage(ToQRect(strip_.HoverBar), hoverBar_);
    }
    p.drawImage(ToQRect(strip_.SelectionBar), selectionBar_);

    p.setPen(QColor(kBorder));
    p.setBrush(window);
    p.drawRect(BorderRect(strip_.Frame));
    if (strip_.FixVisible) {
        // Painted last in the page's fill colour, it wipes out the frame's border under the
        // selected tab, so tab and page look like one surface.
        p.fillRect(ToQRect(strip_.Fix), window);
    }
}
