#pragma once

#include <QFont>
#include <QLabel>
#include <QSizeF>
#include <QString>
#include <vector>

// One line of the notice's text, where it stands in the label.
struct TipLine {
    QString Text;
    qreal Top = 0;
    qreal Height = 0;
};

// The lines of `text` that a box of `box` shows in `font`: broken at line breaks
// and between words, and inside a word that is wider than the box; as many whole
// lines as the box is high, the last one ending in "…" when the text goes on.
std::vector<TipLine> FitTipLines(const QString& text, const QFont& font, const QSizeF& box);

// LabTip: a plain-text label that shows what FitTipLines fits of its text (which
// stays whole, for text() and for screen readers), aligned as its alignment says.
class TipLabel : public QLabel {
  public:
    using QLabel::QLabel;

    std::vector<TipLine> VisibleLines() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
