#pragma once

#include <QWidget>

// The clock window: frameless, not in the taskbar, found by other clock
// processes through its WM_CLASS class "ThunderRT6FormDC" and its title
// "Quorv Clock {" + name + "}".
class FrmClock : public QWidget {
    Q_OBJECT
  public:
    explicit FrmClock(const QString& clockName, QWidget* parent = nullptr);

  Q_SIGNALS:
    // The window is closing, from inside the program or from outside (the
    // window manager's close, another clock's manager page, the session's end).
    void Unloading();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
