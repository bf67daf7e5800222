/*
 * Fits a note's text into the label's box and paints it line by line. FitTipLines turns new lines
 * into separators, lets QTextLayout break the text, keeps the whole lines that the height allows
 * and marks a cut with "…". TipLabel computes these lines afresh on each paint from its current
 * text, font and contents box, so nothing has to be kept in step when one of them changes.
 */
#include "alarms/tip_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace {

const QString kEllipsis = QStringLiteral("…");

// Breaks the text layout keeps as breaks: every kind of new line a pasted note
// may bring becomes a line separator.
QString WithLineSeparators(QString text) {
    // The pair goes first; replaced one by one, "\r\n" would give two separators and an empty line
    // between.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

QString WithoutTrailingBreaks(QString line) {
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator)) {
        line.chop(1);
    }
    return line;
}

// The last shown line of a text that goes on: as much of it as leaves room for "…".
QString Ellipsized(QString line, const QFontMetricsF& metrics, qreal width) {
    line = WithoutTrailingBreaks(line);
    while (!line.isEmpty() && metrics.horizontalAdvance(line + kEllipsis) > width) {
        // Removes both halves of a surrogate pair together, so no half character is left before
        // the "…". In a box narrower than the "…" the text shrinks to nothing and the "…" stands
        // alone.
        line.chop(line.size() >= 2 && line.back().isLowSurrogate() ? 2 : 1);
    }
    return line + kEllipsis;
}

}  // namespace

std::vector<TipLine> FitTipLines(const QString& text, const QFont& font, const QSizeF& box) {
    const QString laid = WithLineSeparators(text);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    std::vector<TipLine> lines;
    qsizetype shownEnd = 0;
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        if (top + line.height() > box.height()) {
            break;
        }
        lines.push_back({laid.mid(line.textStart(), line.textLength()), top, line.height()});
        shownEnd = line.textStart() + line.textLength();
        top += line.height();
    }
    layout.endLayout();

    // What follows the last kept line counts only if it holds more than blanks and breaks, so a
    // note ending in empty lines gets no "…".
    const bool goesOn = !WithoutTrailingBreaks(laid.mid(shownEnd)).isEmpty();
    for (TipLine& line : lines) {
        // The layout counts the space or separator at a break as part of the line; left in, it
        // would shift centred or right-aligned text. A blank line becomes empty but keeps its
        // place.
        line.Text = WithoutTrailingBreaks(line.Text);
    }
    if (goesOn && !lines.empty()) {
        lines.back().Text = Ellipsized(lines.back().Text, QFontMetricsF(font), box.width());
    }
    return lines;
}

std::vector<TipLine> TipLabel::VisibleLines() const {
    return FitTipLines(text(), font(), contentsRect().size());
}

void TipLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRectF box = contentsRect();
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
    // The breaks are already chosen, so each line is drawn as a single one; painting must not wrap
    // it again.
    for (const TipLine& line : VisibleLines()) {
        painter.drawText(QRectF(box.left(), box.top() + line.Top, box.width(), line.Height),
                         across | Qt::AlignTop | Qt::TextSingleLine, line.Text);
    }
}
