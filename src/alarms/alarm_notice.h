#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "alarms/alarm_tip.h"
#include "alarms/notice_host.h"
#include "alarms/tip_label.h"

class AlarmPlayer;
class SystemActions;

// What the notice works with besides its host.
struct TipSources {
    QString DataFolder;
    // Whether a sound file an alarm names is there.
    std::function<bool(const QString&)> PathExists;
    AlarmPlayer& Sound;
    SystemActions& Actions;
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
    AlarmNotice(std::unique_ptr<AlarmNoticeHost> host, const TipSources& sources);
    ~AlarmNotice() override;

    // Fills the window for the host's alarm and starts its sound.
    void ShowTip();
    // The file that plays: the alarm's own, or the built-in sound in its place.
    const QString& PlayingSound() const { return playing_; }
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

    std::unique_ptr<AlarmNoticeHost> host_;
    TipSources sources_;
    AlarmTip tip_;
    QString playing_;
    bool unloaded_ = false;
    QSize centredFrame_;  // the frame's size when the window was last centred
};
