#pragma once

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "config/clock_manager_rules.h"
#include "config/clock_manager_texts.h"
#include "timezones/time_zone_table.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The settings dialog's clock manager page: a new clock's zone and name, the
// catalogue with each clock's state and a check box, and the five commands. It
// shows ClockManagerRules' list and hands every click and tick to it. After an
// operation it waits, with the dialog and the clock running on, until the
// windows of the clocks it started or closed have appeared or gone, at most a
// second (a delete: until the closed clocks have ended, at most kStopBoundMs,
// then the rest of the delete, with the commands off meanwhile), then shows the
// catalogue again.
class ClockManagerPage : public QWidget {
    Q_OBJECT
  public:
    ClockManagerPage(std::unique_ptr<ClockManagerHost> host, QWidget& container);

    // The zone list filled from the table with `TimeZoneIndex` selected, and the
    // list of clocks from a fresh catalogue.
    void Fill(const TimeZoneTable& zones, std::int32_t TimeZoneIndex);
    void RefreshClockList();
    // CmdTimeZone (index), 0 to 4.
    void CmdTimeZone(int index);
    // An operation's wait for other clocks' windows is still on.
    bool Waiting() const { return poll_.isActive(); }

    ClockManagerRules& Rules() { return rules_; }

    QComboBox* CombTimeZone = nullptr;
    QLineEdit* TxtDisplayName = nullptr;
    QListWidget* ListClock = nullptr;
    std::array<QPushButton*, ClockManagerTexts::kCommandCount> CmdTimeZoneButtons{};

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void ShowClockList();
    // Until the wait is over or its second has passed; then the list again.
    void AwaitThenRefresh(const ManagerWait& wait);
    void PollWait();
    // The rest of a delete whose wait is on; false when the page or the
    // process goes with it.
    bool FinishPendingDelete();
    void EnableCommands(bool enabled);

    std::unique_ptr<ClockManagerHost> host_;
    ClockManagerRules rules_;
    ManagerWait wait_;
    QDeadlineTimer waitEnd_;
    QTimer poll_;
};
