#pragma once

#include <QWidget>

// The clock window: frameless, not in the taskbar, found by other clock
// processes through its WM_CLASS class "ThunderRT6FormDC" and its title.
class FrmClock : public QWidget {
    Q_OBJECT
public:
    explicit FrmClock(const QString& clockName, QWidget* parent = nullptr);

    static QString CaptionFor(const QString& clockName);
};
