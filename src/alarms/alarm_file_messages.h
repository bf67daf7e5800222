#pragma once

#include <QString>
#include <cstdint>

#include "alarms/alarm_record.h"

class QWidget;

// LoadAlarms and SaveAlarms with their messages, "读取配置文件失败！ " and
// "保存配置文件失败！" (title "Quorv Clock", warning icon), shown and answered
// before they return; over `owner`, the window whose action saves, when there is one.
void LoadAlarmsOrWarn(const QString& path, AlarmTable& table, std::int32_t& count);
bool SaveAlarmsOrWarn(const QString& path, const AlarmTable& table, std::int32_t count,
                      QWidget* owner = nullptr);
