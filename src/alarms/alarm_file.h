#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "alarms/alarm_record.h"

// The alarm file: a headerless sequence of 566-byte little-endian records.
inline constexpr int kAlarmRecordSize = 566;
inline constexpr int kAlarmTextSize = 255;

// The stored form of the texts is that of the Chinese systems the files come
// from: GBK, as part of GB18030, which also holds every other character. A
// text that does not fit its 255 bytes is cut after its last whole character.

// One record's bytes. A text that still reads as its stored field (NoteField,
// SoundField) is written as that field; any other is written as GB18030,
// cut to 255 bytes and padded with spaces.
QByteArray EncodeAlarmRecord(const AlarmRecord& record);

// The leading part of `text` that a text field holds: all of it when its
// GB18030 form fits 255 bytes, else up to its last character that fits.
QString FitAlarmText(const QString& text);

// A text field's text: GB18030, or UTF-8 for a field that is not valid GB18030
// but valid UTF-8 (as earlier versions of the program wrote them).
QString DecodeAlarmText(QByteArrayView field);

// The number of records a file of `length` bytes holds: length / 566 to the
// nearest whole number, an exact half to the even one.
std::int64_t AlarmRecordCount(std::int64_t length);

// Reads the records of a whole file into slots 0, 1, ...: at most 128; each with
// TipShown 0. A short last record reads as far as the bytes go; the rest is what
// an empty record holds (zero numbers, blank texts). Each text field is read on
// its own (DecodeAlarmText) and kept as it was beside its text.
// false when the file holds more records than the table takes.
bool DecodeAlarmFile(const QByteArray& bytes, AlarmTable& table, std::int32_t& count);

// As much of a file as loading uses: 128 records and enough of a 129th to count
// it (a last half record or less does not count).
inline constexpr qsizetype kAlarmFileReadLimit =
    qsizetype(kAlarmSlots) * kAlarmRecordSize + kAlarmRecordSize / 2 + 1;

// The file of records 0 to count - 1.
QByteArray EncodeAlarmFile(const AlarmTable& table, std::int32_t count);

// A missing file is a clock without alarms (true). false when the file cannot be
// read or holds more than 128 records; the records read stay in the table. Only
// a regular file is read, and no more of it than kAlarmFileReadLimit: a FIFO, a
// device or a folder there is a file that cannot be read, and is left as it is.
bool LoadAlarms(const QString& path, AlarmTable& table, std::int32_t& count);

// Replaces the file as a whole, readable by the user only: a new file beside it,
// flushed to disk, renamed over it, so that a crash or a full disk leaves the old
// file whole. Without alarms the file is removed. false when it cannot be written;
// the old file then stays as it was. A FIFO, a device or a folder at the path (a
// link to one too) is never replaced nor written through: false.
bool SaveAlarms(const QString& path, const AlarmTable& table, std::int32_t count);

// Removes what saves of `path` that were ended between writing and renaming left
// beside it: regular files named as the file, a dot and six letters or digits.
// Only for the clock that owns the file, once it runs alone (no save of its own
// can be under way); another clock's file never has such a name, as every alarm
// file ends in ".cfg".
void RemoveUnfinishedSaves(const QString& path);

// The messages of a failed load and save, title "Quorv Clock", warning icon.
inline const QString kAlarmReadFailedText = QStringLiteral("读取配置文件失败！ ");
inline const QString kAlarmSaveFailedText = QStringLiteral("保存配置文件失败！");
