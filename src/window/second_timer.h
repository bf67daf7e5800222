#pragma once

#include <QObject>
#include <QTimer>

class LocalTimeSource;

// A tick just after each second boundary of the time source: the zone time moves
// in whole seconds with the machine's clock (zones differ by whole minutes), so a
// frame then shows every change, and nothing wakes the process in between. The
// timer repeats every second once aligned; when its ticks leave the first tenth
// of the second (the machine's clock was set, or slewed against the monotonic
// clock timers run on), it is aligned again.
class SecondTimer : public QObject {
    Q_OBJECT
  public:
    SecondTimer(LocalTimeSource& time, QObject* parent = nullptr);

    void Start();
    void Stop();

  Q_SIGNALS:
    void Second();

  private:
    void AlignToNextSecond();
    int MillisecondsIntoSecond() const;

    LocalTimeSource& time_;
    QTimer repeat_;  // Timer1
    QTimer align_;   // starts Timer1 just after a boundary
};
