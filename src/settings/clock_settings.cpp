/*
 * Moves a clock's settings between the record in memory and its registry key, and resets them.
 * kStoredFields pairs each value name with a member of the record; loading, saving and partial
 * storing all walk it, so a setting without a row there is neither read nor written. TimeZoneIndex
 * lives outside the record and is handled separately. LoadSettings takes the zone first, then the
 * stored fields, and replaces zero colours and out-of-range sizes last. ResetSettings changes
 * memory only.
 */
#include "settings/clock_settings.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>

#include "settings/registry.h"
#include "timezones/zone_time.h"

namespace {

Q_LOGGING_CATEGORY(lcStore, "quorv.store", QtWarningMsg)

struct ColourDefault {
    std::int32_t ClockSettings::*field;
    std::int32_t value;
};

// The seven colours that a stored 0 cannot mean; the background may be 0.
constexpr std::array<ColourDefault, 7> kColourDefaults{{
    {&ClockSettings::AM24HourCircleColor, kDefaultAM24HourCircleColor},
    {&ClockSettings::PMHourCircleColor, kDefaultPMHourCircleColor},
    {&ClockSettings::MinuteCircleColor, kDefaultMinuteCircleColor},
    {&ClockSettings::SecondCircleColor, kDefaultSecondCircleColor},
    {&ClockSettings::TimeFontColor, kDefaultTimeFontColor},
    {&ClockSettings::DateFontColor, kDefaultDateFontColor},
    {&ClockSettings::ClockScaleColor, kDefaultClockScaleColor},
}};

// The member pointer also serves as the field's identity: LoadSettings skips two rows and
// StoreSettingFields picks its rows by comparing it.
struct StoredField {
    const char* name;
    std::int32_t ClockSettings::*field;
};

// In the save order, after "Enable" and "TimeZoneIndex". The load reads them all
// except the two whose reading depends on "Enable".
constexpr std::array<StoredField, 23> kStoredFields{{
    {"TimeStandard", &ClockSettings::TimeStandard},
    {"MonitorID", &ClockSettings::MonitorID},
    {"Autorun", &ClockSettings::Autorun},
    {"Top", &ClockSettings::Top},
    {"Left", &ClockSettings::Left},
    {"AlwaysOnTop", &ClockSettings::AlwaysOnTop},
    {"DisplayScale", &ClockSettings::DisplayScale},
    {"TimeFormat", &ClockSettings::TimeFormat},
    {"DateFormat", &ClockSettings::DateFormat},
    {"HourCircleWidth", &ClockSettings::HourCircleWidth},
    {"MinuteCircleWidth", &ClockSettings::MinuteCircleWidth},
    {"SecondCircleWidth", &ClockSettings::SecondCircleWidth},
    {"ClockRadius", &ClockSettings::ClockRadius},
    {"BackgroundOpacity", &ClockSettings::BackgroundOpacity},
    {"AM/24HourCircleColor", &ClockSettings::AM24HourCircleColor},
    {"PMHourCircleColor", &ClockSettings::PMHourCircleColor},
    {"MinuteCircleColor", &ClockSettings::MinuteCircleColor},
    {"SecondCircleColor", &ClockSettings::SecondCircleColor},
    {"TimeFontColor", &ClockSettings::TimeFontColor},
    {"DateFontColor", &ClockSettings::DateFontColor},
    {"ClockScaleColor", &ClockSettings::ClockScaleColor},
    {"ClockTheme", &ClockSettings::ClockTheme},
    {"BackgroundColor", &ClockSettings::BackgroundColor},
}};

// Out of range goes to the default, not to the nearest bound.
void Limit(std::int32_t& value, std::int32_t low, std::int32_t high, std::int32_t fallback) {
    // Both bounds are allowed: a radius of 128 stays, while 129 becomes 48.
    if (value < low || value > high) {
        value = fallback;
    }
}

// The text a DWORD write takes: a blank before a number that is not negative.
QString DwordText(std::int32_t value) {
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

}  // namespace

QString ClockRegistryPath(const QString& clockName) {
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorv Clock\\") + clockName;
}

void LoadSettings(const Registry& registry, const QString& clockName, const TimeZoneTable& table,
                  const NewClockZone& machine, ClockSettings& settings,
                  std::int32_t& TimeZoneIndex) {
    const QString key = ClockRegistryPath(clockName);
    const auto read = [&](const char* name) {
        return registry.ReadRegValue(key, QString::fromLatin1(name)).AsNumber();
    };

    // 0 means a clock never saved, any other value means stored settings, and only 1 also brings
    // TimeStandard from the key. With 2, the zone index and the theme are read but TimeStandard is
    // not.
    const std::int32_t enable = read("Enable");
    if (enable != 0) {
        TimeZoneIndex = read("TimeZoneIndex");
        ApplyTimeZoneRow(table, TimeZoneIndex, settings);
    } else {
        ChooseRowForNewClock(table, machine, settings, TimeZoneIndex);
    }
    if (enable == 1) {
        settings.TimeStandard = read("TimeStandard");
    }
    for (const StoredField& f : kStoredFields) {
        // 21 of the 23 rows are read here. Reading TimeStandard would undo what the test above
        // decided, and ClockTheme must not be read for a clock never saved, which takes theme 1.
        if (f.field != &ClockSettings::TimeStandard && f.field != &ClockSettings::ClockTheme) {
            settings.*f.field = read(f.name);
        }
    }
    settings.ClockTheme = enable != 0 ? read("ClockTheme") : kDefaultClockTheme;

    for (const ColourDefault& c : kColourDefaults) {
        // Only an exact 0 is replaced; any other value, even one with zero alpha, is kept.
        if (settings.*c.field == 0) {
            settings.*c.field = c.value;
        }
    }
    Limit(settings.ClockRadius, kMinClockRadius, kMaxClockRadius, kDefaultClockRadius);
    Limit(settings.HourCircleWidth, kMinCircleWidth, kMaxCircleWidth, kDefaultCircleWidth);
    Limit(settings.MinuteCircleWidth, kMinCircleWidth, kMaxCircleWidth, kDefaultCircleWidth);
    Limit(settings.SecondCircleWidth, kMinCircleWidth, kMaxCircleWidth, kDefaultCircleWidth);
    Limit(settings.BackgroundOpacity, 0, kMaxBackgroundOpacity, kDefaultBackgroundOpacity);
}

void SaveSettings(Registry& registry, const QString& clockName, const ClockSettings& settings,
                  std::int32_t TimeZoneIndex) {
    QList<Registry::ValueWrite> writes;
    // Only collects: nothing reaches the store before WriteRegValues, which gets 25 values in one
    // list, two written by name and 23 from the table.
    const auto write = [&](const char* name, std::int32_t value) {
        writes.append({QString::fromLatin1(name), DwordText(value), REG_DWORD});
    };
    write("Enable", 1);
    write("TimeZoneIndex", TimeZoneIndex);
    for (const StoredField& f : kStoredFields) {
        write(f.name, settings.*f.field);
    }
    // One write for the whole record: a process killed while saving leaves the
    // last whole record, never half of each.
    if (registry.WriteRegValues(ClockRegistryPath(clockName), writes) != RegWritten) {
        qCCritical(lcStore).noquote() << "the settings of the clock" << clockName
                                      << "were not saved; the next save writes them again";
    }
}

void StoreSettingFields(Registry& registry, const QString& clockName, const ClockSettings& settings,
                        std::initializer_list<std::int32_t ClockSettings::*> fields) {
    const QString key = ClockRegistryPath(clockName);
    for (const StoredField& f : kStoredFields) {
        // A listed member with no row in kStoredFields matches nothing and is not written. Writes
        // follow the table's order, not the list's, and each stands alone, unlike the single write
        // in SaveSettings.
        if (std::find(fields.begin(), fields.end(), f.field) == fields.end()) {
            continue;
        }
        const QString name = QString::fromLatin1(f.name);
        const RegValue stored = registry.ReadRegValue(key, name);
        // The type is tested as well as the number, so that a value that is not a number is
        // written even if AsNumber happens to equal the field. An equal number causes no write.
        if (!stored.IsNumber() || stored.AsNumber() != settings.*f.field) {
            registry.WriteRegValue(key, name, DwordText(settings.*f.field), REG_DWORD);
        }
    }
}

void ResetSettings(ClockSettings& settings, bool appearance) {
    if (appearance) {
        for (const ColourDefault& c : kColourDefaults) {
            settings.*c.field = c.value;
        }
        // Set apart from the loop, because kColourDefaults leaves the background out so that a
        // stored 0 survives a load.
        settings.BackgroundColor = kResetBackgroundColor;
        settings.ClockRadius = kDefaultClockRadius;
        settings.HourCircleWidth = kDefaultCircleWidth;
        settings.MinuteCircleWidth = kDefaultCircleWidth;
        settings.SecondCircleWidth = kDefaultCircleWidth;
        settings.ClockTheme = kDefaultClockTheme;
        return;
    }
    // These six are left alone by the appearance reset, and neither reset touches Top, Left,
    // MonitorID or BackgroundOpacity. Autorun 0 means on, but setting it here changes only the
    // record; the autorun entry itself changes through UpdateAutorun.
    settings.TimeFormat = 0;
    settings.DateFormat = 0;
    settings.TimeStandard = 0;
    settings.Autorun = 0;
    settings.DisplayScale = 0;
    settings.AlwaysOnTop = 0;
}
