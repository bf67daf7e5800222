#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

#include "common/clock_settings_record.h"
#include "timezones/time_zone_table.h"
#include "timezones/zone_time.h"

class Registry;

// Factory defaults and limits.
inline constexpr std::int32_t kDefaultClockRadius = 48;
inline constexpr std::int32_t kMinClockRadius = 48;
inline constexpr std::int32_t kMaxClockRadius = 128;
inline constexpr std::int32_t kDefaultCircleWidth = 18;
inline constexpr std::int32_t kMinCircleWidth = 10;
inline constexpr std::int32_t kMaxCircleWidth = 50;
inline constexpr std::int32_t kDefaultBackgroundOpacity = 0;
inline constexpr std::int32_t kMaxBackgroundOpacity = 10;
inline constexpr std::int32_t kDefaultClockTheme = 1;
inline constexpr std::int32_t kDefaultAM24HourCircleColor = Argb(0xFFDB5C1C);
inline constexpr std::int32_t kDefaultPMHourCircleColor = Argb(0xFFFFC90E);
inline constexpr std::int32_t kDefaultMinuteCircleColor = Argb(0xFF2272CD);
inline constexpr std::int32_t kDefaultSecondCircleColor = Argb(0xFF71A713);
inline constexpr std::int32_t kDefaultTimeFontColor = Argb(0xFFFFFFFF);
inline constexpr std::int32_t kDefaultDateFontColor = Argb(0xFF777777);
inline constexpr std::int32_t kDefaultClockScaleColor = Argb(0x77777777);
// What a reset puts behind the texts; a clock that never stored a background
// colour keeps 0, a fully transparent disc.
inline constexpr std::int32_t kResetBackgroundColor = Argb(0xFF000000);

// "HKEY_CURRENT_USER\Software\Quorv Clock\" + clockName: the key of the clock's settings.
QString ClockRegistryPath(const QString& clockName);

// Reads the record and TimeZoneIndex from the clock's key, then applies the
// defaults and limits. Changes the record in place: whatever the key does not
// decide keeps its value in memory (TimeStandard unless "Enable" is 1,
// ZoneBiasMinutes for an index outside the table, the zone fields of a clock
// without settings on a machine whose zone has no row). A clock never saved
// takes the machine's own zone (ChooseRowForNewClock) and theme 1.
void LoadSettings(const Registry& registry, const QString& clockName, const TimeZoneTable& table,
                  const NewClockZone& machine, ClockSettings& settings,
                  std::int32_t& TimeZoneIndex);

// Writes "Enable" = 1 and the 24 other values as REG_DWORD into the clock's key,
// "Enable" first, all in one write of the store, so that the record lands whole or
// not at all. A save that did not land is logged (quorv.store); the next save
// writes the whole record again.
void SaveSettings(Registry& registry, const QString& clockName, const ClockSettings& settings,
                  std::int32_t TimeZoneIndex);

// Writes the listed fields, as SaveSettings writes them, where the clock's key
// does not hold that value already: for what the clock window changes by
// itself, so that it is kept even when the process ends without saving.
void StoreSettingFields(Registry& registry, const QString& clockName, const ClockSettings& settings,
                        std::initializer_list<std::int32_t ClockSettings::*> fields);

// Puts the appearance defaults (the theme "默认") or the general defaults into
// the record in memory; the caller saves.
void ResetSettings(ClockSettings& settings, bool appearance);
