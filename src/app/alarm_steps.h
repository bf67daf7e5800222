#pragma once

class ClockApp;

// Start-up step 13: this clock's alarms from its alarm file; a file that cannot
// be read shows "读取配置文件失败！ " and keeps what was read. What ended saves of
// the file left beside it is removed first.
void LoadAlarmFile(ClockApp& app);

// Timer3: the scheduling step on the zone time of the last frame, and
// ProcessAlarm for the alarm whose minute has come.
void AlarmTick(ClockApp& app);

// The alarm `alarmNo` fires: its file opened, or the notice shown or taken over.
void RingAlarm(ClockApp& app, int alarmNo);

// The notice, when one is open, closed with its sound.
void CloseNotice(ClockApp& app);
