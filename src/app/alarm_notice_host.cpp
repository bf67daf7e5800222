#include "app/alarm_notice_host.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/clock_app.h"

AlarmRecord* AlarmNoticeAppHost::NoticeAlarm() {
    return AlarmAt(app_.Alarms, app_.TipAlarmIndex);
}

void AlarmNoticeAppHost::NoticeClosed() {
    app_.TipAlarmIndex = -1;
}

QString AlarmNoticeAppHost::ClockName() const {
    return app_.ClockName;
}

bool AlarmNoticeAppHost::TwentyFourHour() const {
    return app_.Settings.TimeFormat != 0;
}

// MonitorID's entry of the monitor table, else the primary screen (a table not
// filled, or an id the table does not hold).
QRect AlarmNoticeAppHost::Monitor() const {
    const std::int32_t id = app_.Settings.MonitorID;
    if (id >= 0 && id < app_.Monitors.Count) {
        const ScreenRect& m = app_.Monitors.Entries[id].Monitor;
        return QRect(QPoint(m.Left, m.Top), QPoint(m.Right - 1, m.Bottom - 1));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
