/*
 * Drives loading, saving, partial storing and resetting of a clock's settings against a real
 * SQLite store in a temporary directory. A test writes its starting values as registry DWORDs,
 * calls one of the settings functions, and compares the outcome either as one "Name=value" line
 * per record or as raw bytes in the store. The expected side starts from a new clock and names
 * just the differences, so a field that changes unasked fails too. Where the order or the set of
 * writes matters, a recording store sits between the registry and the database.
 */
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <memory>

#include "platform/linux/sqlite_store.h"
#include "settings/clock_settings.h"
#include "settings/registry.h"
#include "timezones/zone_time.h"

namespace {

const QString kClock = QStringLiteral("Default");
// The key of kClock as the store knows it, without the root name. ClockRegistryPath(kClock) has to
// lead to the same key, because the tests write through the one and look through the other.
const QString kKey = QStringLiteral("Software\\Quorv Clock\\Default");

// Ties a field's name to its member pointer, so that setting, printing and filling a record can
// all loop over one table.
struct Field {
    const char* name;
    std::int32_t ClockSettings::*member;
};

// A field missing here can be neither set nor compared. The names are those of the C++ members,
// which is why the first colour lacks the slash of its registry name "AM/24HourCircleColor". Keep
// the count in step: one entry too few still compiles and leaves a null name and a null member
// pointer at the end.
constexpr std::array<Field, 24> kFields{{
    {"ClockRadius", &ClockSettings::ClockRadius},
    {"HourCircleWidth", &ClockSettings::HourCircleWidth},
    {"MinuteCircleWidth", &ClockSettings::MinuteCircleWidth},
    {"SecondCircleWidth", &ClockSettings::SecondCircleWidth},
    {"AM24HourCircleColor", &ClockSettings::AM24HourCircleColor},
    {"PMHourCircleColor", &ClockSettings::PMHourCircleColor},
    {"MinuteCircleColor", &ClockSettings::MinuteCircleColor},
    {"SecondCircleColor", &ClockSettings::SecondCircleColor},
    {"TimeFontColor", &ClockSettings::TimeFontColor},
    {"DateFontColor", &ClockSettings::DateFontColor},
    {"ClockScaleColor", &ClockSettings::ClockScaleColor},
    {"ClockTheme", &ClockSettings::ClockTheme},
    {"Left", &ClockSettings::Left},
    {"Top", &ClockSettings::Top},
    {"MonitorID", &ClockSettings::MonitorID},
    {"BackgroundOpacity", &ClockSettings::BackgroundOpacity},
    {"BackgroundColor", &ClockSettings::BackgroundColor},
    {"AlwaysOnTop", &ClockSettings::AlwaysOnTop},
    {"DisplayScale", &ClockSettings::DisplayScale},
    {"TimeFormat", &ClockSettings::TimeFormat},
    {"DateFormat", &ClockSettings::DateFormat},
    {"ZoneBiasMinutes", &ClockSettings::ZoneBiasMinutes},
    {"TimeStandard", &ClockSettings::TimeStandard},
    {"Autorun", &ClockSettings::Autorun},
}};

// The record and TimeZoneIndex, written and compared as "Name=value" lists.
struct Record {
    ClockSettings settings;
    // Kept beside the settings because LoadSettings and SaveSettings take the index as an argument
    // of its own.
    std::int32_t TimeZoneIndex = 0;

    // Applies "ClockRadius=100 TimeZoneIndex=5 ..." (field names of the record).
    Record& Set(const QString& changes) {
        // An empty text yields no items, so a row with "" leaves the record as it was.
        for (const QString& item : changes.split(u' ', Qt::SkipEmptyParts)) {
            const QString name = item.section(u'=', 0, 0);
            // A text that is no number becomes 0, and a number wider than 32 bits keeps its low
            // 32: 4294967295 would arrive as -1.
            const std::int32_t value =
                static_cast<std::int32_t>(item.section(u'=', 1).toLongLong());
            if (name == u"TimeZoneIndex") {
                TimeZoneIndex = value;
                continue;
            }
            bool known = false;
            for (const Field& f : kFields) {
                if (name == QLatin1String(f.name)) {
                    settings.*f.member = value;
                    known = true;
                }
            }
            // A misspelt name ends the run here. Passed over, it would leave the field at its old
            // value and the row would check something other than what it says.
            if (!known) {
                qFatal("unknown field %s", qPrintable(name));
            }
        }
        // Lets a call chain as NewClock().Set(expected).Describe(). The temporary lives until the
        // end of that statement, so the returned reference must not be kept beyond it.
        return *this;
    }

    // One text for the whole record makes a failed comparison print every field of both sides.
    QString Describe() const {
        QStringList parts{QStringLiteral("TimeZoneIndex=%1").arg(TimeZoneIndex)};
        for (const Field& f : kFields) {
            parts << QStringLiteral("%1=%2").arg(QLatin1String(f.name)).arg(settings.*f.member);
        }
        return parts.join(u' ');
    }
};

// What a clock whose key holds nothing loads, zone fields aside: the appearance
// defaults (checked value by value in reset()) with a transparent background.
Record NewClock() {
    Record r;
    // With true just the appearance fields are set; the others keep what a fresh ClockSettings
    // holds.
    ResetSettings(r.settings, true);
    // Has to follow the reset, which puts -16777216 here, while a load that finds no
    // BackgroundColor gives 0.
    r.settings.BackgroundColor = 0;
    return r;
}

// Forwards to the real store, keeps the names written in order, and refuses
// writes of one value name.
class RecordingStore : public RawStore {
  public:
    // Holds the inner store by reference, so that store must outlive this one. An empty refused
    // name matches no named value and lets them all through.
    RecordingStore(RawStore& inner, QString refused)
        : inner_(inner), refused_(std::move(refused)) {}
    QStringList written;

    bool KeyExists(const QString& key) override { return inner_.KeyExists(key); }
    bool CreateKey(const QString& key) override { return inner_.CreateKey(key); }
    std::optional<RawValue> GetValue(const QString& key, const QString& name) override {
        return inner_.GetValue(key, name);
    }
    bool SetValue(const QString& key, const QString& name, const RawValue& value) override {
        // Noted before the refusal is decided, so the list holds attempts, the refused one
        // included.
        written << name;
        // For the refused name the comparison is false and the inner store is not called at all.
        return name != refused_ && inner_.SetValue(key, name, value);
    }
    bool DeleteValue(const QString& key, const QString& name) override {
        return inner_.DeleteValue(key, name);
    }
    bool DeleteKey(const QString& key) override { return inner_.DeleteKey(key); }
    QStringList SubKeys(const QString& key) override { return inner_.SubKeys(key); }
    QList<RawNamedValue> Values(const QString& key) override { return inner_.Values(key); }
    // Forwarded without a note in written: a value changed by this route would not show up in the
    // order checks.
    bool UpdateValue(const QString& key, const QString& name, const ValueChange& change) override {
        return inner_.UpdateValue(key, name, change);
    }

  private:
    RawStore& inner_;
    QString refused_;
};

// The registry names in the order SaveSettings must write them. ZoneBiasMinutes is absent because
// it is not stored; a load derives it again from TimeZoneIndex.
const QStringList kSaveOrder{"Enable",
                             "TimeZoneIndex",
                             "TimeStandard",
                             "MonitorID",
                             "Autorun",
                             "Top",
                             "Left",
                             "AlwaysOnTop",
                             "DisplayScale",
                             "TimeFormat",
                             "DateFormat",
                             "HourCircleWidth",
                             "MinuteCircleWidth",
                             "SecondCircleWidth",
                             "ClockRadius",
                             "BackgroundOpacity",
                             "AM/24HourCircleColor",
                             "PMHourCircleColor",
                             "MinuteCircleColor",
                             "SecondCircleColor",
                             "TimeFontColor",
                             "DateFontColor",
                             "ClockScaleColor",
                             "ClockTheme",
                             "BackgroundColor"};

}  // namespace

class TestClockSettings : public QObject {
    Q_OBJECT
  private:
    // Members are destroyed in reverse order, so the registry goes before the store it was built
    // on, and the store before the directory that holds its file.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<Registry> registry_;
    // Filled once for the whole run, unlike the three above, which init() replaces.
    TimeZoneTable table_;

    // Writes "Name=value ..." (registry value names) as DWORDs into the clock's key.
    void Store(const QString& values) {
        for (const QString& item : values.split(u' ', Qt::SkipEmptyParts)) {
            // A failed check returns from this helper alone: the test is marked as failed, but its
            // caller carries on.
            QCOMPARE(registry_->WriteRegValue(ClockRegistryPath(kClock), item.section(u'=', 0, 0),
                                              item.section(u'=', 1), REG_DWORD),
                     0);
        }
    }

  private Q_SLOTS:
    void initTestCase() { InitTimeZoneTable(table_); }
    // Qt Test calls this before every test function and every data row, so no row sees values
    // stored by another.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        store_ = std::make_unique<SqliteStore>(dir_->filePath(QStringLiteral("registry.sqlite3")));
        registry_ = std::make_unique<Registry>(*store_);
    }

    void load_data() {
        QTest::addColumn<QString>("stored");
        // Minutes to add to local time to reach UTC, the opposite sign of ZoneBiasMinutes: -480
        // here becomes 480 there.
        QTest::addColumn<int>("localBias");
        // With 2, daylight time in force, a first start sets TimeStandard to 1; with 0 it leaves
        // it at 0.
        QTest::addColumn<int>("localState");
        QTest::addColumn<QString>("before");    // the record in memory before the load
        QTest::addColumn<QString>("expected");  // changes to NewClock()

        QTest::newRow("first start at UTC+08:00") << "" << -480 << 0 << ""
                                                  << "TimeZoneIndex=74 ZoneBiasMinutes=480";
        QTest::newRow("first start in daylight time")
            << "" << -60 << 2 << ""
            << "TimeZoneIndex=37 ZoneBiasMinutes=60 TimeStandard=1";
        // No row of the table has a bias of 840, so index, bias and time standard all stay as they
        // were in memory.
        QTest::newRow("first start at an offset without a row keeps the zone")
            << "" << -840 << 0 << "TimeZoneIndex=5 ZoneBiasMinutes=-480 TimeStandard=1"
            << "TimeZoneIndex=5 ZoneBiasMinutes=-480 TimeStandard=1";
        // Just the zone, the time standard and the theme depend on Enable. The radius of 100 is
        // taken although Enable is missing.
        QTest::newRow("without Enable the stored zone and theme are not read")
            << "TimeZoneIndex=15 TimeStandard=1 ClockTheme=2 ClockRadius=100" << -480 << 0 << ""
            << "TimeZoneIndex=74 ZoneBiasMinutes=480 ClockRadius=100";
        // TimeStandard is not stored here, and with Enable=1 a missing value reads as 0 and
        // replaces the 1 in memory.
        QTest::newRow("prepared by the clock manager")
            << "Enable=1 TimeZoneIndex=15 ClockTheme=1" << -480 << 0 << "TimeStandard=1"
            << "TimeZoneIndex=15 ZoneBiasMinutes=-300";
        // The stored TimeStandard of 0 is passed over, so the 1 from memory remains, while index
        // 81 still brings its bias of 540.
        QTest::newRow("Enable 2 reads zone and theme, not the time standard")
            << "Enable=2 TimeZoneIndex=81 TimeStandard=0 ClockTheme=2" << -480 << 0
            << "TimeStandard=1"
            << "TimeZoneIndex=81 ZoneBiasMinutes=540 TimeStandard=1 ClockTheme=2";
        // The index itself is taken over as stored; just the lookup of its bias is skipped, which
        // leaves the 480 from before.
        QTest::newRow("index past the table keeps the zone bias")
            << "Enable=1 TimeZoneIndex=97 ClockTheme=1" << -480 << 0
            << "TimeZoneIndex=74 ZoneBiasMinutes=480"
            << "TimeZoneIndex=97 ZoneBiasMinutes=480";
        QTest::newRow("negative index keeps the zone bias")
            << "Enable=1 TimeZoneIndex=-1 ClockTheme=1" << -480 << 0 << "ZoneBiasMinutes=60"
            << "TimeZoneIndex=-1 ZoneBiasMinutes=60";
        // A radius of 200 becomes 48, not 128, and the widths 9, 51 and -18 each become 18.
        // TimeZoneIndex is not stored, so it reads as 0, and row 0 of the table gives the bias of
        // -720.
        QTest::newRow("out of range goes to the default, not the bound")
            << "Enable=1 ClockTheme=1 ClockRadius=200 HourCircleWidth=9 MinuteCircleWidth=51 "
               "SecondCircleWidth=-18 BackgroundOpacity=11"
            << 0 << 0 << ""
            << "ZoneBiasMinutes=-720";
        QTest::newRow("the bounds themselves stay")
            << "Enable=1 ClockTheme=1 ClockRadius=128 HourCircleWidth=10 MinuteCircleWidth=50 "
               "SecondCircleWidth=10 BackgroundOpacity=10"
            << 0 << 0 << ""
            << "ZoneBiasMinutes=-720 ClockRadius=128 HourCircleWidth=10 MinuteCircleWidth=50 "
               "SecondCircleWidth=10 BackgroundOpacity=10";
        // Index 33 is stored so that the bias equals that of NewClock() and need not be listed.
        // 287454020 is 0x11223344 and -1 is all bits set: any colour other than 0 is kept,
        // whatever its alpha.
        QTest::newRow("a colour of 0 is its default, the background stays 0")
            << "Enable=1 ClockTheme=0 TimeZoneIndex=33 AM/24HourCircleColor=0 "
               "PMHourCircleColor=287454020 ClockScaleColor=-1 BackgroundColor=0"
            << 0 << 0 << ""
            << "ClockTheme=0 TimeZoneIndex=33 PMHourCircleColor=287454020 ClockScaleColor=-1";
        QTest::newRow("place, monitor and switches are not limited")
            << "Enable=1 ClockTheme=1 TimeZoneIndex=33 Left=-3000 Top=99999 MonitorID=7 "
               "AlwaysOnTop=5 DisplayScale=-2 TimeFormat=3 DateFormat=9 Autorun=1 "
               "BackgroundColor=-16777216 TimeStandard=4"
            << 0 << 0 << ""
            << "TimeZoneIndex=33 Left=-3000 Top=99999 MonitorID=7 AlwaysOnTop=5 DisplayScale=-2 "
               "TimeFormat=3 DateFormat=9 Autorun=1 BackgroundColor=-16777216 TimeStandard=4";
    }
    void load() {
        QFETCH(QString, stored);
        QFETCH(int, localBias);
        QFETCH(int, localState);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        // With an empty text nothing is written and the key does not exist, which is what a first
        // start finds.
        Store(stored);
        Record record;
        record.Set(before);
        LoadSettings(*registry_, kClock, table_, LocalZoneInfo{localBias, localState},
                     record.settings, record.TimeZoneIndex);
        // Fields the row does not name are compared with a new clock's, so a stray change in any
        // of them fails as well.
        QCOMPARE(record.Describe(), NewClock().Set(expected).Describe());
    }

    void saveThenLoadGivesTheRecordBack() {
        Record saved;
        // The values must survive a load unchanged: sizes within their limits, no foreground
        // colour of 0, and a bias of 540 because that is what index 81 gives.
        saved.Set(QStringLiteral(
            "ClockRadius=100 HourCircleWidth=11 MinuteCircleWidth=12 SecondCircleWidth=50 "
            "AM24HourCircleColor=1 MinuteCircleColor=-2 SecondCircleColor=3 TimeFontColor=4 "
            "DateFontColor=5 ClockScaleColor=6 ClockTheme=2 Left=-150 Top=3000 MonitorID=1 "
            "BackgroundOpacity=5 BackgroundColor=-2147483648 AlwaysOnTop=1 DisplayScale=1 "
            "TimeFormat=1 DateFormat=2 TimeStandard=1 Autorun=1 TimeZoneIndex=81 "
            "ZoneBiasMinutes=540"));
        // Set through Argb() to show the colour in its usual form; as a signed number it is
        // -14066.
        saved.settings.PMHourCircleColor = Argb(0xFFFFC90E);
        SaveSettings(*registry_, kClock, saved.settings, saved.TimeZoneIndex);

        Record loaded;
        // The local zone differs from the saved one on purpose: a load that fell back to it would
        // give index 74 and 480 instead of 81 and 540.
        LoadSettings(*registry_, kClock, table_, LocalZoneInfo{-480, 0}, loaded.settings,
                     loaded.TimeZoneIndex);
        QCOMPARE(loaded.Describe(), saved.Describe());

        // Exactly the 25 values, each a DWORD holding the field's 32 bits.
        QStringList names;
        for (const RawNamedValue& v : store_->Values(kKey)) {
            names << v.name;
            QCOMPARE(v.value.type, std::uint32_t{REG_DWORD});
            QCOMPARE(v.value.data.size(), 4);
        }
        // Sorted on both sides because this test is about which values exist; the next one checks
        // the order of writing.
        names.sort();
        QStringList expectedNames = kSaveOrder;
        expectedNames.sort();
        QCOMPARE(names, expectedNames);
        // The low byte comes first: 0xFFFFC90E is stored as 0e c9 ff ff. The comparison of names
        // above has shown that the value exists, so the optional may be dereferenced.
        QCOMPARE(store_->GetValue(kKey, QStringLiteral("PMHourCircleColor"))->data,
                 QByteArray::fromHex("0ec9ffff"));
        QCOMPARE(store_->GetValue(kKey, QStringLiteral("Enable"))->data,
                 QByteArray::fromHex("01000000"));
    }

    void saveWritesEnableFirstAndEachValueOnItsOwn() {
        // Top is the sixth of the 25 names, so its refusal would cut the list short if a failed
        // write ended the save.
        RecordingStore recording(*store_, QStringLiteral("Top"));
        Registry registry(recording);
        Record record = NewClock();
        record.Set(QStringLiteral("Top=600 Left=900 TimeZoneIndex=74"));
        SaveSettings(registry, kClock, record.settings, record.TimeZoneIndex);
        QCOMPARE(recording.written, kSaveOrder);
        QVERIFY(!store_->GetValue(kKey, QStringLiteral("Top")));
        QCOMPARE(store_->Values(kKey).size(), kSaveOrder.size() - 1);
        // Left is written right after the refused Top and has to arrive all the same.
        QCOMPARE(
            registry_->ReadRegValue(ClockRegistryPath(kClock), QStringLiteral("Left")).AsNumber(),
            900);
    }

    // Only the listed fields, and of those only what the key does not hold yet.
    void storeFieldsWritesWhatChanged() {
        // Goes through registry_, not through the recorder below, so that written starts out
        // empty.
        Store(QStringLiteral("Left=900 Top=600 AlwaysOnTop=1"));
        RecordingStore recording(*store_, QString());
        Registry registry(recording);
        Record record = NewClock();
        record.Set(QStringLiteral("Left=1500 Top=600 AlwaysOnTop=1 MonitorID=-1 ClockRadius=64"));
        StoreSettingFields(registry, kClock, record.settings,
                           {&ClockSettings::Left, &ClockSettings::Top, &ClockSettings::MonitorID,
                            &ClockSettings::AlwaysOnTop});
        // Top and AlwaysOnTop already hold the same numbers and are skipped. The order is that of
        // kSaveOrder, not of the list passed in, which names Left first.
        QCOMPARE(recording.written, (QStringList{"MonitorID", "Left"}));
        QCOMPARE(store_->GetValue(kKey, QStringLiteral("MonitorID"))->type,
                 std::uint32_t{REG_DWORD});
        QCOMPARE(store_->GetValue(kKey, QStringLiteral("MonitorID"))->data,
                 QByteArray::fromHex("ffffffff"));
        QCOMPARE(
            registry_->ReadRegValue(ClockRegistryPath(kClock), QStringLiteral("Left")).AsNumber(),
            1500);
        // The record holds 64 here, but the field was not listed.
        QVERIFY(!store_->GetValue(kKey, QStringLiteral("ClockRadius")));
    }

    // The two resets share no field. Left, Top, MonitorID, BackgroundOpacity and ZoneBiasMinutes
    // belong to neither and must keep their values in both rows.
    void reset_data() {
        QTest::addColumn<bool>("appearance");
        QTest::addColumn<QString>("changes");
        QTest::newRow("appearance")
            << true
            << "AM24HourCircleColor=-2401252 PMHourCircleColor=-14066 MinuteCircleColor=-14519603 "
               "SecondCircleColor=-9328877 TimeFontColor=-1 DateFontColor=-8947849 "
               "ClockScaleColor=2004318071 BackgroundColor=-16777216 ClockRadius=48 "
               "HourCircleWidth=18 MinuteCircleWidth=18 SecondCircleWidth=18 ClockTheme=1";
        QTest::newRow("general") << false
                                 << "TimeFormat=0 DateFormat=0 TimeStandard=0 Autorun=0 "
                                    "DisplayScale=0 AlwaysOnTop=0";
    }
    void reset() {
        QFETCH(bool, appearance);
        QFETCH(QString, changes);
        // Every field something no reset sets, so untouched fields show.
        Record record;
        // Gives the fields 1000 to 1023 in table order, all different and none of them a value
        // that a reset writes.
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            record.settings.*kFields[i].member = 1000 + static_cast<std::int32_t>(i);
        }
        // Copied before the reset, so it still holds the filler values to which the row's changes
        // are applied.
        Record expected = record;
        ResetSettings(record.settings, appearance);
        QCOMPARE(record.Describe(), expected.Set(changes).Describe());
    }
};

// Runs the tests under a QCoreApplication, with no display needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestClockSettings)
#include "test_clock_settings.moc"
