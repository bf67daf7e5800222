#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "alarms/alarm_record.h"
#include "alarms/notice_host.h"

// The notice window's rules, without a window: what it shows, when its two
// one-second timers run, when the sound stops and which action the countdown
// ends in. The window shows what this holds and calls the ticks.
class AlarmTip {
  public:
    struct Inputs {
        AlarmNoticeHost& Host;
        QString DataFolder;  // ending in "/"; holds alarm.wav
        std::function<bool(const QString&)> PathExists;
    };

    explicit AlarmTip(Inputs inputs) : in_(std::move(inputs)) {}

    // Fills the notice for the host's alarm (TipAlarmIndex). false (nothing
    // changed) for no alarm or one already shown.
    bool ShowTip();

    // Timer1, the countdown. The action (1 to 5) at the thirtieth tick, when the
    // countdown stops and the window is to close; else 0.
    std::int32_t CountdownTick();
    // Timer2, the playing time. true when the sound is to stop now.
    bool SoundTick();
    // The window closes: its alarm may have a notice again, and the host hears it.
    void Unload();

    // What the window shows.
    QString Caption = QStringLiteral("Alarm Tip");
    QString LabelText;
    bool LabelCentred = false;
    bool CountdownLayout = false;  // label placed in the middle, not at the top
    QString ButtonText = QStringLiteral("确定");
    QString SoundPath;  // the file ShowTip chose

    // The window's state.
    std::int32_t CountdownTicks = 0;
    std::int32_t SoundSeconds = 0;
    std::int32_t SoundTicks = 0;
    std::int32_t TipAction = 0;
    bool CountdownRuns = false;
    bool SoundRuns = false;

  private:
    Inputs in_;
};

inline constexpr std::int32_t kCountdownSeconds = 30;

// The built-in sound, written to the data folder at start-up.
QString BuiltinSoundFile(const QString& dataFolder);

// The alarm's sound file: its own when that exists, else the built-in one in
// the data folder ("Default Alarm Sound" names no file).
QString AlarmSoundFile(const QString& sound, const QString& dataFolder,
                       const std::function<bool(const QString&)>& pathExists);

// "计算机即将在 29 秒后关闭！" and the others; empty for a plain notice.
QString CountdownText(std::int32_t action, std::int32_t secondsLeft);
