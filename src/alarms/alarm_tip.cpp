/*
 * Holds the state of an alarm notice apart from its window. ShowTip reads the host's alarm, fills
 * the texts and layout flags, resets the tick counters and picks the sound file. After that
 * CountdownTick and SoundTick, called once a second, advance their own counters and each report
 * once that their time is up. Unload stops both and releases the alarm, so it comes last for an
 * alarm.
 */
#include "alarms/alarm_tip.h"

#include "common/trim_at_null.h"
#include "timezones/ole_date.h"

namespace {

// Cuts spaces only; tabs and line breaks at the end of a note stay.
QString RightTrimmed(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    text.truncate(end);
    return text;
}

}  // namespace

QString BuiltinSoundFile(const QString& dataFolder) {
    return dataFolder + QStringLiteral("alarm.wav");
}

QString AlarmSoundFile(const QString& sound, const QString& dataFolder,
                       const std::function<bool(const QString&)>& pathExists) {
    const QString own = TrimAtNull(sound);
    // An empty std::function would throw when called, so it is tested first and counts as "no such
    // file".
    if (!own.isEmpty() && pathExists && pathExists(own)) {
        return own;
    }
    return BuiltinSoundFile(dataFolder);
}

QString CountdownText(std::int32_t action, std::int32_t secondsLeft) {
    const QString left = QString::number(secondsLeft);
    switch (action) {
        case ShutdownAction:
            return QStringLiteral("计算机即将在 ") + left + QStringLiteral(" 秒后关闭！");
        case RebootAction:
            return QStringLiteral("计算机即将在 ") + left + QStringLiteral(" 秒后重新启动！");
        case LockAction:
            return QStringLiteral("计算机即将在 ") + left + QStringLiteral(" 秒后锁定！");
        case ForcePowerOffAction:
            return QStringLiteral("计算机即将在 ") + left + QStringLiteral(" 秒后被强制关闭！");
        case ForceRebootAction:
            return QStringLiteral("计算机即将在") + left + QStringLiteral(" 秒后被强制重新启动！");
        default:
            return {};
    }
}

bool AlarmTip::ShowTip() {
    AlarmRecord* shown = in_.Host.NoticeAlarm();
    // TipShown guards against a second call for the same alarm, which would otherwise start the
    // running countdown and playing time again.
    if (shown == nullptr || shown->TipShown == 1) {
        return false;
    }
    AlarmRecord& alarm = *shown;
    const OleDate time = OleDate::FromDouble(alarm.AlarmTime);
    const QString timeText =
        FormatOleDate(time, in_.Host.TwentyFourHour() ? OleDateFormat::HourMinute24
                                                      : OleDateFormat::HourMinute12);
    Caption = QStringLiteral("时钟名称： ") + in_.Host.ClockName() +
              QStringLiteral("  -  定时： ") + timeText;
    TipAction = alarm.Action;

    if (TipAction >= ShutdownAction && TipAction <= ForceRebootAction) {
        // The texts come with the first tick, a second later.
        CountdownTicks = 0;
        CountdownRuns = true;
        CountdownLayout = true;
        LabelCentred = true;
    } else if (TipAction == ShowNotice) {
        CountdownLayout = false;
        LabelCentred = false;
        LabelText = RightTrimmed(alarm.Note);
        ButtonText = QStringLiteral("确定");
        CountdownRuns = false;
    }

    SoundRuns = true;
    switch (alarm.Playtime) {
        case OneMinute:
            SoundSeconds = 60;
            break;
        case TwoMinutes:
            SoundSeconds = 120;
            break;
        case ThreeMinutes:
            SoundSeconds = 180;
            break;
        case FiveMinutes:
            SoundSeconds = 300;
            break;
        // No playing time runs for a looping sound, so SoundTick never asks for it to stop.
        case PlayInLoop:
            SoundRuns = false;
            break;
        default:
            break;
    }
    SoundTicks = 0;
    SoundPath = AlarmSoundFile(alarm.Sound, in_.DataFolder, in_.PathExists);
    alarm.TipShown = 1;
    return true;
}

std::int32_t AlarmTip::CountdownTick() {
    if (!CountdownRuns) {
        return 0;
    }
    // Counted before the texts are made: the first tick shows 29, the thirtieth shows 0 and
    // returns the action.
    ++CountdownTicks;
    const std::int32_t left = kCountdownSeconds - CountdownTicks;
    ButtonText = QStringLiteral("取消 (") + QString::number(left) + QStringLiteral(")");
    LabelText = CountdownText(TipAction, left);
    if (CountdownTicks < kCountdownSeconds) {
        return 0;
    }
    // Stopped before the action is returned, so a late extra tick gets 0 and the action is handed
    // out once.
    CountdownRuns = false;
    return TipAction;
}

bool AlarmTip::SoundTick() {
    if (!SoundRuns) {
        return false;
    }
    // With OneMinute the sixtieth tick returns true; the ticks before and after it return false.
    ++SoundTicks;
    if (SoundTicks < SoundSeconds) {
        return false;
    }
    SoundRuns = false;
    return true;
}

void AlarmTip::Unload() {
    CountdownRuns = false;
    SoundRuns = false;
    // The flag must be cleared before NoticeClosed: the host forgets its alarm there, NoticeAlarm
    // would then give nullptr, and the record would keep TipShown at 1 and be refused by the next
    // ShowTip.
    if (AlarmRecord* shown = in_.Host.NoticeAlarm()) {
        shown->TipShown = 0;
    }
    in_.Host.NoticeClosed();
}
