#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "alarms/alarm_tip.h"
#include "alarms/tip_label.h"

class AlarmPlayer;
class SystemActions;

// What the notice works on. The application owns all of it and outlives the window.
struct TipSources {
    AlarmTable& Table;
    std::int32_t& TipAlarmIndex;
    const QString& ClockName;
    const std::int32_t& TimeFormat;
    QString DataFolder;
    // Whether a sound file an alarm names is there.
    std::function<bool(const QString&)> PathExists;
    QString& AlarmSoundPath;
    AlarmPlayer& Sound;
    SystemActions& Actions;
    // The clock's monitor, in device-independent pixels.
    std::function<QRect()> Monitor;
    // The two timers' one second; tests drive the ticks themselves and give one
    // that never comes.
    int SecondMs = 1000;
};

// The alarm notice: on top of all windows, centred on the clock's monitor, not
// modal. It shows the alarm's text, or counts down 30 seconds to a system
// action that its button or its close box cancels; it plays the alarm's sound
// for the alarm's playing time. Deletes itself when closed.
class AlarmNotice : public QWidget {
    Q_OBJECT
  public:
    explicit AlarmNotice(const TipSources& sources);
    ~AlarmNotice() override;

    // Fills the window for the alarm TipAlarmIndex and starts its sound.
    void ShowTip();
    // CountdownTimer and SoundTimer, one second each; tests call them in place of the timers.
    void CountdownTick();
    void SoundTick();

    TipLabel* LabTip = nullptr;
    QPushButton* CmdTip = nullptr;
    QTimer CountdownTimer;  // Timer1
    QTimer SoundTimer;      // Timer2: the playing time

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void ShowState();
    void CenterOnMonitor();

    TipSources sources_;
    AlarmTip tip_;
    bool unloaded_ = false;
    QSize centredFrame_;  // the frame's size when the window was last centred
};
