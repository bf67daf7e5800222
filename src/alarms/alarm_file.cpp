#include "alarms/alarm_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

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

// Whole characters only, so a long Chinese text is never cut inside one.
QByteArray TextField(const QString& text) {
    QByteArray field = QStringEncoder(QStringEncoder::Utf8)(text);
    if (field.size() > kAlarmTextSize) {
        qsizetype cut = kAlarmTextSize;
        while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) {
            --cut;  // a continuation byte: the character began before the cut
        }
        field.truncate(cut);
    }
    field.append(kAlarmTextSize - field.size(), ' ');
    return field;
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
constexpr auto kFieldDecoding = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

// A field cut inside a character is no valid UTF-8 either.
bool ValidUtf8(QByteArrayView field) {
    QStringDecoder decoder(QStringDecoder::Utf8, kFieldDecoding);
    const QString text = decoder.decode(field);  // decodes only when made a QString
    return !decoder.hasError();
}

}  // namespace

QByteArray EncodeAlarmRecord(const AlarmRecord& record) {
    QByteArray bytes = EmptyRecordBytes();
    Put(bytes, 0, record.AlarmTime);
    Put(bytes, 8, record.Enabled);
    Put(bytes, 12, record.TipShown);
    Put(bytes, 16, record.Action);
    Put(bytes, 20, record.Playtime);
    std::memcpy(bytes.data() + kReservedOffset, record.Reserved.data(), record.Reserved.size());
    bytes.replace(kNoteOffset, kAlarmTextSize, TextField(record.Note));
    bytes.replace(kSoundOffset, kAlarmTextSize, TextField(record.Sound));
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

    std::vector<QByteArray> raw;
    bool utf8 = true;
    for (std::int64_t n = 0; n < taken; ++n) {
        QByteArray record = EmptyRecordBytes();
        const QByteArray present = bytes.mid(n * kAlarmRecordSize, kAlarmRecordSize);
        record.replace(0, present.size(), present);
        utf8 = utf8 && ValidUtf8(QByteArrayView(record).sliced(kNoteOffset, kAlarmTextSize)) &&
               ValidUtf8(QByteArrayView(record).sliced(kSoundOffset, kAlarmTextSize));
        raw.push_back(record);
    }
    // One choice for the whole file: a short GBK text is often valid UTF-8 by chance.
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8, kFieldDecoding)
                                  : QStringDecoder("GBK", kFieldDecoding);
    for (const QByteArray& record : raw) {
        AlarmRecord& alarm = table[static_cast<std::size_t>(count)];
        alarm.AlarmTime = Get<double>(record, 0);
        alarm.Enabled = Get<std::int32_t>(record, 8);
        alarm.TipShown = 0;  // no notice is open yet
        alarm.Action = Get<std::int32_t>(record, 16);
        alarm.Playtime = Get<std::int32_t>(record, 20);
        std::memcpy(alarm.Reserved.data(), record.constData() + kReservedOffset,
                    alarm.Reserved.size());
        alarm.Note = decoder.decode(QByteArrayView(record).sliced(kNoteOffset, kAlarmTextSize));
        alarm.Sound = decoder.decode(QByteArrayView(record).sliced(kSoundOffset, kAlarmTextSize));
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
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    return DecodeAlarmFile(bytes, table, count);
}

bool SaveAlarms(const QString& path, const AlarmTable& table, std::int32_t count) {
    if (path.isEmpty()) {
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
