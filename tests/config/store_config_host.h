/*
 * Gives a test a settings dialog host that keeps its record in a SQLite registry inside a
 * temporary folder and notes what the dialog asks of it. StoreHost owns the store, the record and
 * the zone, and lends its one Steps string to the page hosts it makes, so the letters of dialog
 * and pages join in one sequence. Those hosts keep a reference to the string and must not outlive
 * the StoreHost. Tests read the order of calls from Steps and the saved values through Stored.
 */
#pragma once

// The settings dialog's host over a real registry file of the test's own: the
// clock's record and zone, re-applied as the clock does it (saved, then loaded
// again through the defaults and limits), with the host's calls noted in order.
#include <QTemporaryDir>
#include <memory>

#include "config/alarm_page_rules.h"
#include "config/clock_manager_rules.h"
#include "config/config_dialog_host.h"
#include "platform/linux/sqlite_store.h"
#include "settings/clock_settings.h"
#include "settings/registry.h"
#include "timezones/zone_time.h"

inline const QString kClock = QStringLiteral("Dialog test");

// The pages' hosts: no other clock and no alarm; each fill of a page noted.
class NotedManagerHost : public ClockManagerHost {
  public:
    explicit NotedManagerHost(QString& steps) : steps_(steps) {}
    const QString& ClockName() const override { return kClock; }
    const ClockCatalogue& Catalogue() const override { return catalogue_; }
    void LoadCatalogue() override { steps_ += u'm'; }
    bool AddClock(const QString&, std::int32_t) override { return false; }
    void RemoveClock(const QString&) override {}
    // No other clock exists here, so there is none to wait for.
    bool ClockEnded(const QString&) override { return true; }
    void ReportNotAnswering(const QStringList&) override {}
    void StartClock(const QString&) override {}
    void CloseClockWindow(std::uint32_t) override {}
    void ExitClock(bool) override {}
    void CloseOwnWindow() override {}
    bool ClockWindowShown(const QString&) override { return false; }

  private:
    QString& steps_;
    ClockCatalogue catalogue_{};
};

class NotedAlarmHost : public AlarmPageHost {
  public:
    explicit NotedAlarmHost(QString& steps) : steps_(steps) {}
    // Notes each call, not each fill: a page that asks twice for the table leaves two letters.
    AlarmTable& Alarms() override {
        steps_ += u'a';
        return table_;
    }
    std::int32_t& AlarmCount() override { return count_; }
    std::int32_t& TipAlarmIndex() override { return tip_; }
    std::int32_t TimeFormat() const override { return 1; }
    bool SaveAlarms() override { return true; }
    bool PathExists(const QString&) const override { return false; }

  private:
    QString& steps_;
    ::AlarmTable table_{};
    std::int32_t count_ = 0;
    std::int32_t tip_ = -1;
};

class StoreHost : public ConfigDialogHost {
  public:
    StoreHost()
        : store_(std::make_unique<SqliteStore>(dir_.filePath(QStringLiteral("registry.sqlite3")))),
          registry_(*store_) {
        InitTimeZoneTable(table_);
        // Needs the table filled on the line above. The fixed local zone keeps the result
        // independent of the machine's own.
        LoadSettings(registry_, kClock, table_, LocalZoneInfo{-480, 0}, settings_, zone_);
    }

    ClockSettings& Settings() override { return settings_; }
    std::int32_t& TimeZoneIndex() override { return zone_; }
    const TimeZoneTable& ZoneTable() const override { return table_; }
    void StoreTimeZoneIndex() override {
        registry_.WriteRegValue(ClockRegistryPath(kClock), QStringLiteral("TimeZoneIndex"),
                                QString::number(zone_), REG_DWORD);
        Steps += u'z';
    }
    std::int32_t AutorunState() override { return Autorun; }
    // Loads into the same objects, so references handed out by Settings and TimeZoneIndex stay
    // valid and show the values after defaults and limits.
    void ReapplySettings() override {
        ::SaveSettings(registry_, kClock, settings_, zone_);
        LoadSettings(registry_, kClock, table_, LocalZoneInfo{-480, 0}, settings_, zone_);
        Steps += u'r';
    }
    // As the clock's entry follows the record.
    void UpdateAutorun(bool changedByUser) override {
        // Any value but 0 counts as on: 5 gives 1.
        Autorun = settings_.Autorun == 0 ? 0 : 1;
        Steps += changedByUser ? u'U' : u'u';
    }
    void SaveSettings() override {
        ::SaveSettings(registry_, kClock, settings_, zone_);
        Steps += u's';
    }

    std::unique_ptr<ClockManagerHost> MakeClockManagerHost() override {
        return std::make_unique<NotedManagerHost>(Steps);
    }
    std::unique_ptr<AlarmPageHost> MakeAlarmPageHost() override {
        return std::make_unique<NotedAlarmHost>(Steps);
    }

    // Reads the store, so a change made only in the record does not show until it is saved.
    std::int32_t Stored(const char* name) const {
        return registry_.ReadRegValue(ClockRegistryPath(kClock), QString::fromLatin1(name))
            .AsNumber();
    }

    std::int32_t Autorun = 1;
    QString Steps;  // the host's calls in order

  private:
    // Declared before the store, and the store before the registry, because members are built in
    // this order. They go in reverse, so the store is closed before its folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<SqliteStore> store_;
    Registry registry_;
    TimeZoneTable table_;
    ClockSettings settings_;
    std::int32_t zone_ = 0;
};

// A clock on the custom theme with sizes and colours of its own.
inline void MakeCustom(ClockSettings& s) {
    // Changes only the record; a host's store gets these values with its next save.
    s.ClockTheme = 0;
    s.ClockRadius = 100;
    s.HourCircleWidth = 30;
    s.MinuteCircleWidth = 40;
    s.SecondCircleWidth = 50;
    s.AM24HourCircleColor = Argb(0xFFDB5C1C);
    s.BackgroundColor = Argb(0x80123456);
    s.TimeFormat = 1;
    s.DateFormat = 2;
    s.AlwaysOnTop = 1;
    s.DisplayScale = 1;
    s.TimeStandard = 1;
}
