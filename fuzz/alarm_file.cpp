// The alarm file as any program or a damaged disk may leave it: any bytes, read
// as the clock "Default" reads its file. What was read must survive being saved:
// saved untouched, every record comes back byte for byte; a changed text is
// stored as GB18030 as far as its field holds it and reads back so.

#include <QStringDecoder>
#include <QStringEncoder>

#include "alarms/alarm_file.h"
#include "fuzz_input.h"

namespace {

// The records as the table holds them: each record's bytes, a short last one
// filled up as an empty record is (zero numbers, blank texts), TipShown cleared.
QByteArray AsLoaded(const QByteArray& file, std::int32_t count) {
    QByteArray expected;
    for (std::int32_t i = 0; i < count; ++i) {
        QByteArray record(kAlarmRecordSize, '\0');
        record.replace(56, kAlarmRecordSize - 56, QByteArray(kAlarmRecordSize - 56, ' '));
        const QByteArray present = file.mid(i * kAlarmRecordSize, kAlarmRecordSize);
        record.replace(0, present.size(), present);
        record.replace(12, 4, QByteArray(4, '\0'));
        expected += record;
    }
    return expected;
}

bool ValidIn(const char* encoding, QByteArrayView field) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(field);
    return !decoder.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    AlarmTable table{};
    std::int32_t count = -1;
    const bool ok = LoadAlarms(FuzzFile(bytes, QStringLiteral("Default.cfg")), table, count);

    const std::int64_t records = AlarmRecordCount(bytes.size());
    FUZZ_CHECK(ok == (records <= kAlarmSlots));
    FUZZ_CHECK(count >= 0 && count <= kAlarmSlots &&
               count == std::min<std::int64_t>(records, kAlarmSlots));

    // Each field on its own: as GB18030 where it is valid GB18030, else as UTF-8
    // where that is valid.
    const QByteArray loaded = AsLoaded(bytes, count);
    for (std::int32_t i = 0; i < count; ++i) {
        const AlarmRecord& alarm = table[static_cast<std::size_t>(i)];
        FUZZ_CHECK(alarm.TipShown == 0);
        const QByteArrayView note =
            QByteArrayView(loaded).sliced(i * kAlarmRecordSize + 56, kAlarmTextSize);
        if (ValidIn("GB18030", note)) {
            FUZZ_CHECK(alarm.Note == QStringDecoder("GB18030").decode(note).operator QString());
        } else if (ValidIn("UTF-8", note)) {
            FUZZ_CHECK(alarm.Note == QString::fromUtf8(note));
        }
    }

    FUZZ_CHECK(EncodeAlarmFile(table, count) == loaded);

    if (count > 0) {
        // A changed text: stored as far as the field holds it, read back as stored.
        AlarmTable changed = table;
        changed[0].Note = table[0].Note + QStringLiteral("改");
        changed[0].Sound = table[0].Note;  // the sound field now holds the note's text
        changed[0].NoteField.clear();      // as a new alarm has them
        changed[0].SoundField.clear();
        const QByteArray saved = EncodeAlarmFile(changed, count);
        FUZZ_CHECK(saved.size() == count * kAlarmRecordSize);
        FUZZ_CHECK(saved.mid(kAlarmRecordSize) == loaded.mid(kAlarmRecordSize));
        AlarmTable again{};
        std::int32_t againCount = -1;
        FUZZ_CHECK(DecodeAlarmFile(saved, again, againCount) && againCount == count);
        for (const auto& [text, back] : {std::pair{changed[0].Note, again[0].Note},
                                         std::pair{changed[0].Sound, again[0].Sound}}) {
            const QString fitted = FitAlarmText(text);
            FUZZ_CHECK(text.startsWith(fitted));
            FUZZ_CHECK(QStringEncoder("GB18030").encode(fitted).operator QByteArray().size() <=
                       kAlarmTextSize);
            FUZZ_CHECK(back.startsWith(fitted) && back.mid(fitted.size()).trimmed().isEmpty());
        }
        FUZZ_CHECK(EncodeAlarmFile(again, againCount) == saved);
    }
    return 0;
}
