#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "config/tab_strip.h"

// The settings dialog's tab strip: four tabs with fixed captions over a page
// frame, a blue bar on the selected tab and an orange one on the tab under the
// pointer. It shows no pages; it tells its host which tab was pressed.
class XPTab : public QWidget {
    Q_OBJECT
  public:
    explicit XPTab(QWidget* parent = nullptr);

    // The index of the last tab laid out (3 for four tabs), not a count.
    std::int16_t TabCount() const { return strip_.TabCount(); }
    void SetTabCount(std::int16_t value);
    std::int16_t TabSelect() const { return strip_.TabSelect(); }
    // Draws the new selection without raising MouseDown.
    void SetTabSelect(std::int16_t value);

    const TabStrip& Strip() const { return strip_; }
    bool PollRunning() const { return pollTimer_.isActive(); }
    // One tick of the pointer poll: a pointer away from the tab band hides the hover bar.
    void PollPointer();

  Q_SIGNALS:
    // A press of any button on the caption of a tab not drawn as selected, after
    // it was drawn as selected.
    void MouseDown(qint16 index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The poll and the picture after the strip's state changed.
    void Follow();

    TabStrip strip_;
    QTimer pollTimer_;  // Timer1: the pointer poll
    QImage hoverBar_;
    QImage selectionBar_;
    QColor background_;
};
