#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "alarms/alarm_record.h"

// The alarm file: a headerless sequence of 566-byte little-endian records.
inline constexpr int kAlarmRecordSize = 566;
inline constexpr int kAlarmTextSize = 255;

// One record's bytes. Texts are written as UTF-8, cut on a character boundary
// to 255 bytes and padded with spaces.
QByteArray EncodeAlarmRecord(const AlarmRecord& record);

// The number of records a file of `length` bytes holds: length / 566 to the
// nearest whole number, an exact half to the even one.
std::int64_t AlarmRecordCount(std::int64_t length);

// Reads the records of a whole file into slots 0, 1, ...: at most 128; each with
// TipShown 0. A short last record reads as far as the bytes go; the rest is what
// an empty record holds (zero numbers, blank texts). The texts are UTF-8, or GBK
// when any text of the file is not valid UTF-8 (files made on Chinese systems).
// false when the file holds more records than the table takes.
bool DecodeAlarmFile(const QByteArray& bytes, AlarmTable& table, std::int32_t& count);

// The file of records 0 to count - 1.
QByteArray EncodeAlarmFile(const AlarmTable& table, std::int32_t count);

// A missing file is a clock without alarms (true). false when the file cannot be
// read or holds more than 128 records; the records read stay in the table.
bool LoadAlarms(const QString& path, AlarmTable& table, std::int32_t& count);

// Replaces the file as a whole, readable by the user only: a new file beside it,
// flushed to disk, renamed over it, so that a crash or a full disk leaves the old
// file whole. Without alarms the file is removed. false when it cannot be written;
// the old file then stays as it was.
bool SaveAlarms(const QString& path, const AlarmTable& table, std::int32_t count);

// The messages of a failed load and save, title "Quorv Clock", warning icon.
inline const QString kAlarmReadFailedText = QStringLiteral("读取配置文件失败！ ");
inline const QString kAlarmSaveFailedText = QStringLiteral("保存配置文件失败！");
