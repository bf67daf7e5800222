/*
 * Builds one 566-byte alarm record from plain fields: little-endian numbers, a reserved block,
 * then two texts at fixed offsets.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

// An alarm file record put together byte by byte, independent of the codec.
struct RecordFixture {
    double Time = 0.3125;  // 07:30
    std::int32_t Enabled = 1;
    std::int32_t TipShown = 0;
    std::int32_t Action = 0;
    std::int32_t Playtime = 0;
    char ReservedFill = 0;
    QByteArray Note = "Wake up";
    QByteArray Sound = "Default Alarm Sound";

    QByteArray Bytes() const {
        QByteArray b(566, ' ');
        qToLittleEndian(Time, b.data());
        qToLittleEndian(Enabled, b.data() + 8);
        qToLittleEndian(TipShown, b.data() + 12);
        qToLittleEndian(Action, b.data() + 16);
        qToLittleEndian(Playtime, b.data() + 20);
        for (int i = 24; i < 56; ++i) {
            // Neighbouring reserved bytes differ, so a shifted copy shows up.
            b[i] = static_cast<char>(ReservedFill + i);
        }
        // Replacing as many bytes as the text has keeps later offsets in place and leaves spaces
        // as padding.
        b.replace(56, Note.size(), Note);
        b.replace(311, Sound.size(), Sound);
        return b;
    }
};
