#include "alarms/alarm_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "common/read_regular_file.h"

namespace {

constexpr int kNoteOffset = 56;
constexpr int kSoundOffset = 311;
constexpr int kReservedOffset = 24;

// What an empty record holds; also what the missing bytes of a short last record become.
QByteArray EmptyRecordBytes() {
    QByteArray bytes(kAlarmRecordSize, '\0');
    std::fill(bytes.begin() + kNoteOffset, bytes.end(), ' ');
    return bytes;
}

template <typename T>
void Put(QByteArray& bytes, int offset, T value) {
    qToLittleEndian(value, bytes.data() + offset);
}

template <typename T>
T Get(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Each text field is read on its own: a character begun at the end of one field
// does not run into the next, and a leading byte-order mark is a character of
// the text, as in any other field.
constexpr auto kFieldDecoding =
    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

constexpr char kStoredEncoding[] = "GB18030";

QByteArray Gb18030(QStringView text) {
    QStringEncoder encoder(kStoredEncoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

// The field's bytes, padded with spaces: the stored field itself while the text
// still reads as it, so that an unchanged text is never cut or converted again.
QByteArray TextField(const QString& text, const QByteArray& stored) {
    if (stored.size() == kAlarmTextSize && DecodeAlarmText(stored) == text) {
        return stored;
    }
    QByteArray field = Gb18030(FitAlarmText(text));
    field.append(kAlarmTextSize - field.size(), ' ');
    return field;
}

}  // namespace

QString FitAlarmText(const QString& text) {
    if (Gb18030(text).size() <= kAlarmTextSize) {
        return text;
    }
    // Character by character (a surrogate pair is one), as GB18030 has no state.
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype next = end + (text[end].isHighSurrogate() && end + 1 < text.size() &&
                                              text[end + 1].isLowSurrogate()
                                          ? 2
                                          : 1);
        bytes += Gb18030(QStringView(text).sliced(end, next - end)).size();
        if (bytes > kAlarmTextSize) {
            break;
        }
        end = next;
    }
    return text.left(end);
}

QString DecodeAlarmText(QByteArrayView field) {
    QStringDecoder stored(kStoredEncoding, kFieldDecoding);
    const QString text = stored.decode(field);
    if (!stored.hasError()) {
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, kFieldDecoding);
    const QString asUtf8 = utf8.decode(field);
    return utf8.hasError() ? text : asUtf8;
}

QByteArray EncodeAlarmRecord(const AlarmRecord& record) {
    QByteArray bytes = EmptyRecordBytes();
    Put(bytes, 0, record.AlarmTime);
    Put(bytes, 8, record.Enabled);
    Put(bytes, 12, record.TipShown);
    Put(bytes, 16, record.Action);
    Put(bytes, 20, record.Playtime);
    std::memcpy(bytes.data() + kReservedOffset, record.Reserved.data(), record.Reserved.size());
    bytes.replace(kNoteOffset, kAlarmTextSize, TextField(record.Note, record.NoteField));
    bytes.replace(kSoundOffset, kAlarmTextSize, TextField(record.Sound, record.SoundField));
    return bytes;
}

std::int64_t AlarmRecordCount(std::int64_t length) {
    const std::int64_t whole = length / kAlarmRecordSize;
    const std::int64_t rest = length % kAlarmRecordSize;
    if (2 * rest > kAlarmRecordSize || (2 * rest == kAlarmRecordSize && whole % 2 == 1)) {
        return whole + 1;
    }
    return whole;
}

bool DecodeAlarmFile(const QByteArray& bytes, AlarmTable& table, std::int32_t& count) {
    count = 0;
    const std::int64_t records = AlarmRecordCount(bytes.size());
    const std::int64_t taken = std::min<std::int64_t>(records, kAlarmSlots);

    for (std::int64_t n = 0; n < taken; ++n) {
        QByteArray record = EmptyRecordBytes();
        const QByteArray present = bytes.mid(n * kAlarmRecordSize, kAlarmRecordSize);
        record.replace(0, present.size(), present);
        AlarmRecord& alarm = table[static_cast<std::size_t>(count)];
        alarm.AlarmTime = Get<double>(record, 0);
        alarm.Enabled = Get<std::int32_t>(record, 8);
        alarm.TipShown = 0;  // no notice is open yet
        alarm.Action = Get<std::int32_t>(record, 16);
        alarm.Playtime = Get<std::int32_t>(record, 20);
        std::memcpy(alarm.Reserved.data(), record.constData() + kReservedOffset,
                    alarm.Reserved.size());
        alarm.NoteField = record.mid(kNoteOffset, kAlarmTextSize);
        alarm.SoundField = record.mid(kSoundOffset, kAlarmTextSize);
        alarm.Note = DecodeAlarmText(alarm.NoteField);
        alarm.Sound = DecodeAlarmText(alarm.SoundField);
        ++count;
    }
    return records <= kAlarmSlots;
}

QByteArray EncodeAlarmFile(const AlarmTable& table, std::int32_t count) {
    QByteArray bytes;
    const int n = std::clamp<std::int32_t>(count, 0, kAlarmSlots);
    bytes.reserve(n * kAlarmRecordSize);
    for (int i = 0; i < n; ++i) {
        bytes += EncodeAlarmRecord(table[static_cast<std::size_t>(i)]);
    }
    return bytes;
}

bool LoadAlarms(const QString& path, AlarmTable& table, std::int32_t& count) {
    count = 0;
    if (path.isEmpty() || !QFile::exists(path)) {
        return true;
    }
    QByteArray bytes;
    const bool read = ReadRegularFile(path, kAlarmFileReadLimit, bytes);
    return DecodeAlarmFile(bytes, table, count) && read;
}

bool SaveAlarms(const QString& path, const AlarmTable& table, std::int32_t count) {
    // QSaveFile follows a link and renames over what it finds: over a device
    // even, for a user allowed to write its folder.
    const QFileInfo existing(path);
    if (path.isEmpty() || (existing.exists() && !existing.isFile())) {
        return false;
    }
    if (count <= 0) {
        return !QFile::exists(path) || QFile::remove(path);
    }
    // QSaveFile writes beside the file, flushes it to disk and renames it over.
    // Unbuffered, so that a full disk shows in write() itself: QSaveFile's commit
    // does not report a failed flush of its buffer.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = EncodeAlarmFile(table, count);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void RemoveUnfinishedSaves(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    const QFileInfo file(path);
    // QSaveFile's temporary names: the file's name and ".XXXXXX".
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QDir folder = file.absoluteDir();
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (leftover.match(entry.fileName()).hasMatch()) {
            QFile::remove(entry.filePath());
        }
    }
}
