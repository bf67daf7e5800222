/*
 * Carries alarms from the alarm file into the tables ClockApp holds, and from there to a notice
 * window or an opened file. The load fills Alarms and AlarmCount, each tick asks the scheduler
 * which entry is due, and that index goes on to RingAlarm. What the user sees is tracked by
 * app.Notice alone, which is null whenever no notice is open.
 */
#include "app/alarm_steps.h"

#include "alarms/alarm_file.h"
#include "alarms/alarm_file_messages.h"
#include "alarms/alarm_notice.h"
#include "alarms/alarm_scheduler.h"
#include "app/alarm_notice_host.h"
#include "app/clock_app.h"
#include "platform/file_paths.h"
#include "window/clock_window.h"

namespace {

void OpenNotice(ClockApp& app) {
    if (!app.Services.Sound || !app.Services.Actions) {
        return;
    }
    // Held only through a QPointer, which turns null when the notice deletes itself on closing, so
    // nothing here frees it.
    app.Notice = new AlarmNotice(
        std::make_unique<AlarmNoticeAppHost>(app),
        TipSources{app.DataFolder, [](const QString& path) { return PathExists(path); },
                   *app.Services.Sound, *app.Services.Actions});
    app.Notice->show();
    app.Notice->raise();
}

}  // namespace

void LoadAlarmFile(ClockApp& app) {
    // This clock runs alone by now: what a save ended before its rename left is litter.
    RemoveUnfinishedSaves(app.AlarmFilePath);
    LoadAlarmsOrWarn(app.AlarmFilePath, app.Alarms, app.AlarmCount);
}

void AlarmTick(ClockApp& app) {
    if (app.AlarmCount == 0 || !app.Window) {
        return;
    }
    // LastAlarm lives in ClockApp so that it carries over from one tick to the next; a negative
    // result means no alarm is due.
    const std::int32_t due =
        AlarmDue(app.Alarms, app.AlarmCount, app.Window->CurrentZoneTime(), app.LastAlarm);
    if (due >= 0) {
        RingAlarm(app, due);
    }
}

void RingAlarm(ClockApp& app, int alarmNo) {
    const AlarmDispatch dispatch = ProcessAlarm(app.Alarms, alarmNo, app.TipAlarmIndex);
    switch (dispatch.What) {
        case AlarmDispatch::OpenFile:
            if (app.Services.Shell && !dispatch.Target.isEmpty()) {
                app.Services.Shell->Open(dispatch.Target);
            }
            break;
        // Both cases go by whether a notice is open, not by which was returned: a refill with none
        // open makes a new one.
        case AlarmDispatch::RefillNotice:
        case AlarmDispatch::ShowNotice:
            // One notice a clock: an open one is refilled, also when its own alarm
            // was deleted meanwhile.
            if (app.Notice) {
                app.Notice->ShowTip();
                app.Notice->raise();
            } else {
                OpenNotice(app);
            }
            break;
        case AlarmDispatch::Nothing:
            break;
    }
}

void CloseNotice(ClockApp& app) {
    if (app.Notice) {
        app.Notice->close();
    }
}
