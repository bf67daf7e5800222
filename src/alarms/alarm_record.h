#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// One daily alarm, field for field as the alarm file holds it.
struct AlarmRecord {
    double AlarmTime = 0.0;                   // OLE date; only hour and minute count
    std::int32_t Enabled = 0;                 // 1 on, 0 off, -1 about to be deleted
    std::int32_t TipShown = 0;                // 1 while the notice shows this alarm
    std::int32_t Action = 0;                  // AlarmAction
    std::int32_t Playtime = 0;                // AlarmPlaytime
    std::array<std::uint8_t, 32> Reserved{};  // carried through unchanged
    QString Note;                             // the notice text, or what action 6 opens
    QString Sound;                            // a WAV file, or kDefaultAlarmSound
    // The two text fields as the file held them (255 bytes each; empty for a new
    // alarm). A save writes them back while Note and Sound still read as they
    // did, so an alarm nobody changed keeps its bytes: a Chinese text is never
    // cut again, a foreign or damaged one never re-encoded.
    QByteArray NoteField;
    QByteArray SoundField;

    friend bool operator==(const AlarmRecord&, const AlarmRecord&) = default;
};

enum AlarmAction : std::int32_t {
    ShowNotice = 0,
    ShutdownAction = 1,
    RebootAction = 2,
    LockAction = 3,
    ForcePowerOffAction = 4,
    ForceRebootAction = 5,
    RunFileAction = 6,
};

enum AlarmPlaytime : std::int32_t {
    OneMinute = 0,
    TwoMinutes = 1,
    ThreeMinutes = 2,
    FiveMinutes = 3,
    PlayInLoop = 4,
};

inline constexpr int kAlarmSlots = 128;
using AlarmTable = std::array<AlarmRecord, kAlarmSlots>;

// The record in slot `index`; nullptr for an index that names none (-1: no alarm).
inline AlarmRecord* AlarmAt(AlarmTable& table, std::int32_t index) {
    return index >= 0 && index < kAlarmSlots ? &table[static_cast<std::size_t>(index)] : nullptr;
}

// The Sound text that names the built-in sound.
inline const QString kDefaultAlarmSound = QStringLiteral("Default Alarm Sound");
