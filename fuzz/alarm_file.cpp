// The alarm file as any program or a damaged disk may leave it: any bytes, read
// as the clock "Default" reads its file. What was read must survive being saved:
// a saved table reads back as it was wherever its texts fit the 255-byte fields,
// and a second save changes nothing.

#include <QStringDecoder>
#include <cstring>

#include "alarms/alarm_file.h"
#include "fuzz_input.h"

namespace {

// Field for field, the time by its bits: a NaN stored there is kept, not compared.
bool SameRecord(const AlarmRecord& a, const AlarmRecord& b) {
    return std::memcmp(&a.AlarmTime, &b.AlarmTime, sizeof a.AlarmTime) == 0 &&
           a.Enabled == b.Enabled && a.TipShown == b.TipShown && a.Action == b.Action &&
           a.Playtime == b.Playtime && a.Reserved == b.Reserved && a.Note == b.Note &&
           a.Sound == b.Sound;
}

bool SameTable(const AlarmTable& a, const AlarmTable& b, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (!SameRecord(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

bool FitsField(const QString& text) {
    return text.toUtf8().size() <= kAlarmTextSize;
}

// The two text fields of every record read, each on its own: a character never
// runs from one field into the next.
QList<QByteArrayView> TextFields(const QByteArray& file, std::int32_t count, QByteArray& padded) {
    padded = file.left(count * kAlarmRecordSize);
    padded.append(count * kAlarmRecordSize - padded.size(), ' ');
    QList<QByteArrayView> fields;
    for (std::int32_t i = 0; i < count; ++i) {
        const QByteArrayView record = QByteArrayView(padded).sliced(i * kAlarmRecordSize, kAlarmRecordSize);
        fields << record.sliced(56, kAlarmTextSize) << record.sliced(311, kAlarmTextSize);
    }
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    AlarmTable table{};
    std::int32_t count = -1;
    const bool ok = LoadAlarms(FuzzFile(bytes, QStringLiteral("Default.cfg")), table, count);

    const std::int64_t records = AlarmRecordCount(bytes.size());
    FUZZ_CHECK(ok == (records <= kAlarmSlots));
    FUZZ_CHECK(count >= 0 && count <= kAlarmSlots && count == std::min<std::int64_t>(records, kAlarmSlots));
    bool fits = true;
    for (std::int32_t i = 0; i < count; ++i) {
        const AlarmRecord& alarm = table[static_cast<std::size_t>(i)];
        FUZZ_CHECK(alarm.TipShown == 0);
        FUZZ_CHECK(EncodeAlarmRecord(alarm).size() == kAlarmRecordSize);
        fits = fits && FitsField(alarm.Note) && FitsField(alarm.Sound);
    }

    // The texts: all UTF-8 when every field is, else all GBK; a short record's
    // missing bytes are blanks (the numbers of a cut record are zero, so blanks
    // padding the whole tail give the same texts).
    QByteArray padded;
    const QList<QByteArrayView> fields = TextFields(bytes, count, padded);
    bool utf8 = true;
    for (const QByteArrayView field : fields) {
        QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = check.decode(field);
        utf8 = utf8 && !check.hasError();
    }
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                                         QStringDecoder::Flag::ConvertInitialBom)
                                  : QStringDecoder("GBK", QStringDecoder::Flag::Stateless |
                                                              QStringDecoder::Flag::ConvertInitialBom);
    for (std::int32_t i = 0; i < count; ++i) {
        const AlarmRecord& alarm = table[static_cast<std::size_t>(i)];
        FUZZ_CHECK(alarm.Note == decoder.decode(fields[2 * i]));
        FUZZ_CHECK(alarm.Sound == decoder.decode(fields[2 * i + 1]));
        FUZZ_CHECK(!utf8 || (FitsField(alarm.Note) && FitsField(alarm.Sound)));
    }

    const QByteArray saved = EncodeAlarmFile(table, count);
    FUZZ_CHECK(saved.size() == count * kAlarmRecordSize);
    AlarmTable again{};
    std::int32_t againCount = -1;
    FUZZ_CHECK(DecodeAlarmFile(saved, again, againCount) && againCount == count);
    // A GBK text may need more than 255 bytes as UTF-8; only then may a save cut it.
    FUZZ_CHECK(!fits || SameTable(table, again, count));
    FUZZ_CHECK(EncodeAlarmFile(again, againCount) == saved);
    return 0;
}
