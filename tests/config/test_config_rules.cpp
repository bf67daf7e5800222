// The settings dialog's rules on its general and appearance pages, over a real
// registry file: what the fill shows, what the apply stores, themes, size checks,
// the colour pick's alpha and the restore actions.
#include <QTest>

#include "config/color_conversions.h"
#include "config/config_rules.h"
#include "config/store_config_host.h"
#include "settings/clock_settings.h"

// Checks the settings dialog's rules without opening a window: ConfigRules runs on a StoreHost,
// and the tests read and write its Pages, a plain copy of what the lists and boxes would show.
// MakeCustom first gives the record values unlike the presets, so that a fill, a theme or a
// restore can be told from no change. Edits travel from Pages to the record and the store through
// ApplyConfig, whereas a theme choice writes the record directly. The host's Steps string collects
// letters in the order things were done, so tests clear it just before the action they judge.
class TestConfigRules : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void fillShowsTheRecord() {
        StoreHost host;
        MakeCustom(host.Settings());
        host.Settings().DateFormat = 3;  // no such item
        host.Settings().Autorun = 0;     // the field is not what the list shows
        host.TimeZoneIndex() = 57;
        ConfigRules rules(host);
        // Another page is in front first, so that the check of PageInFront shows the fill bringing
        // the general page back.
        rules.Pages.PageInFront = kPageAlarms;
        rules.FillConfig();
        const ConfigPages& p = rules.Pages;
        QCOMPARE(p.SizeText, (std::array<QString, 4>{"30", "40", "50", "100"}));
        QCOMPARE(p.ColorText[kTxtAmHourColor], QStringLiteral("&HFFDB5C1C"));
        QCOMPARE(p.ColorBack[kTxtAmHourColor], 0x1C5CDB);  // red 0xDB, green 0x5C, blue 0x1C
        QCOMPARE(p.ColorText[kTxtBackColor], QStringLiteral("&H80123456"));
        QCOMPARE(p.CombTheme, 0);
        QCOMPARE(p.CombTimeFormat, 1);
        // The date list has items 0 to 2, so 3 selects nothing rather than the nearest item.
        QCOMPARE(p.CombDateFormat, kNoSelection);
        QCOMPARE(p.CombOnTop, 1);
        QCOMPARE(p.CombDisplayScale, 1);
        // The list follows the host's own autorun state, not the record's field set to 0 above;
        // index 0 would be "是".
        QCOMPARE(p.CombAutorun, 1);
        QCOMPARE(p.CombTimeZone0, 57);
        QCOMPARE(p.CombDST, 1);
        QCOMPARE(p.PageInFront, int(kPageGeneral));

        // The zone table has 97 rows, 0 to 96, so 97 is the first index past the end.
        host.TimeZoneIndex() = 97;
        rules.FillConfig();
        QCOMPARE(rules.Pages.CombTimeZone0, kNoSelection);
    }

    // A clock on a theme gets the theme's preset back each time the dialog fills,
    // even after its values were changed by hand.
    void fillPutsTheThemeBack_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<quint32>("timeColor");
        QTest::addColumn<quint32>("scaleColor");
        QTest::newRow("默认") << 1 << 0xFFFFFFFFu << 0x77777777u;
        QTest::newRow("蓝色之夜") << 2 << 0xFF0099FFu << 0x7700B0E4u;
    }
    void fillPutsTheThemeBack() {
        QFETCH(int, theme);
        QFETCH(quint32, timeColor);
        QFETCH(quint32, scaleColor);
        StoreHost host;
        MakeCustom(host.Settings());
        host.Settings().ClockTheme = theme;
        ConfigRules rules(host);
        rules.FillConfig();
        // A reference to the live record: the custom radius 100 must be gone from there, not only
        // from the boxes.
        const ClockSettings& s = host.Settings();
        QCOMPARE(s.ClockRadius, 48);
        QCOMPARE(s.HourCircleWidth, 18);
        QCOMPARE(s.SecondCircleWidth, 18);
        QCOMPARE(s.TimeFontColor, Argb(timeColor));
        QCOMPARE(s.ClockScaleColor, Argb(scaleColor));
        QCOMPARE(s.BackgroundColor, Argb(0xFF000000));
        QCOMPARE(rules.Pages.SizeText[kTxtClockRadius], QStringLiteral("48"));
        QCOMPARE(rules.Pages.ColorText[kTxtTimeColor], ArgbText(Argb(timeColor)));
        QCOMPARE(rules.Pages.CombTheme, theme);
    }

    // Theme 0 has no preset, so selecting it keeps even a text that was typed but not applied;
    // theme 2 overwrites both the record and that text.
    void customThemeChangesNothing() {
        StoreHost host;
        MakeCustom(host.Settings());
        ConfigRules rules(host);
        rules.FillConfig();
        rules.Pages.SizeText[kTxtClockRadius] = QStringLiteral("77");  // an edit not applied
        const ClockSettings before = host.Settings();
        const ConfigPages pagesBefore = rules.Pages;
        rules.SelectTheme(0);
        QCOMPARE(host.Settings(), before);
        QCOMPARE(rules.Pages, pagesBefore);
        rules.SelectTheme(2);
        QCOMPARE(host.Settings().ClockRadius, 48);
        QCOMPARE(rules.Pages.SizeText[kTxtClockRadius], QStringLiteral("48"));
        QCOMPARE(host.Steps, QString());  // the record only, nothing saved
    }

    // A fill followed by an apply has to bring the values back unchanged; only the zone's minutes
    // are worked out anew, from the selected row.
    void applyWithoutEditsStoresTheSameValues() {
        StoreHost host;
        MakeCustom(host.Settings());
        host.TimeZoneIndex() = 60;
        host.SaveSettings();
        const ClockSettings before = host.Settings();
        // The autorun list is filled from the host, so the host is made to agree with the record;
        // otherwise the apply could write another Autorun and the comparison would fail.
        host.Autorun = before.Autorun;
        ConfigRules rules(host);
        rules.FillConfig();
        host.Steps.clear();
        rules.ApplyConfig();
        ClockSettings expected = before;
        expected.ZoneBiasMinutes = host.ZoneTable()[60].Minutes;
        QCOMPARE(host.Settings(), expected);
        QCOMPARE(host.Stored("AM/24HourCircleColor"), Argb(0xFFDB5C1C));
        QCOMPARE(host.Stored("BackgroundColor"), Argb(0x80123456));
        QCOMPARE(host.Stored("ClockRadius"), 100);
        QCOMPARE(host.Stored("TimeZoneIndex"), 60);
        QCOMPARE(host.Steps, QStringLiteral("zrus"));
    }

    // Only a choice made in the list may replace an entry the user turned off
    // in the desktop's settings; a second apply of the same choice is no choice.
    void autorunChosenInTheListCountsAsTheUsers() {
        StoreHost host;
        ConfigRules rules(host);
        rules.FillConfig();
        QCOMPARE(rules.Pages.CombAutorun, 1);
        rules.Pages.CombAutorun = 0;
        host.Steps.clear();
        rules.ApplyConfig();
        rules.ApplyConfig();
        // Two applies in one string: the capital in "zrUs" marks the changed choice, and "zrus"
        // follows because the second apply finds the same selection.
        QCOMPARE(host.Steps, QStringLiteral("zrUszrus"));
        QCOMPARE(host.Autorun, 0);
    }

    // The edits go straight into Pages and CheckSizeBox is not called, so ApplyConfig meets the
    // bad values itself: nine hex digits do not fit 32 bits and leave the old colour, and radius
    // 200 ends as 48.
    void applyTakesTheEdits() {
        StoreHost host;
        MakeCustom(host.Settings());
        ConfigRules rules(host);
        rules.FillConfig();
        ConfigPages& p = rules.Pages;
        p.CombOnTop = 0;
        p.CombTimeZone0 = 3;
        p.ColorText[kTxtMinuteColor] = QStringLiteral("&H11223344");
        p.ColorText[kTxtSecondColor] = QStringLiteral("&H123456789");  // out of range: kept
        p.SizeText[kTxtHourCircle] = QStringLiteral("12");
        p.SizeText[kTxtClockRadius] = QStringLiteral("200");  // the load's limit takes it
        const std::int32_t second = host.Settings().SecondCircleColor;
        rules.ApplyConfig();
        const ClockSettings& s = host.Settings();
        QCOMPARE(s.AlwaysOnTop, 0);
        QCOMPARE(host.TimeZoneIndex(), 3);
        // Row 3 lies ten hours behind UTC: 10 * 60 = 600 minutes, negative.
        QCOMPARE(s.ZoneBiasMinutes, -600);
        QCOMPARE(s.MinuteCircleColor, Argb(0x11223344));
        QCOMPARE(s.SecondCircleColor, second);
        QCOMPARE(s.HourCircleWidth, 12);
        QCOMPARE(s.ClockRadius, 48);
        QCOMPARE(host.Stored("MinuteCircleColor"), Argb(0x11223344));
        QCOMPARE(host.Stored("AlwaysOnTop"), 0);
    }

    // Both ends belong to a range: widths run from 10 to 50 and fall back to 18, the radius runs
    // from 48 to 128 and falls back to 48.
    void sizeBoxLosesTheFocus_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The conversions match the declared columns, since QFETCH needs the exact type.
        const auto row = [](const char* name, SizeBox box, const char* typed, const char* shown) {
            QTest::newRow(name) << int(box) << QString::fromUtf8(typed) << QString::fromUtf8(shown);
        };
        row("width 9", kTxtHourCircle, "9", "18");
        row("width 10", kTxtMinuteCircle, "10", "10");
        row("width 50", kTxtSecondCircle, "50", "50");
        row("width 51", kTxtHourCircle, "51", "18");
        row("width empty", kTxtHourCircle, "", "18");
        // The blanks are skipped in reading, which gives 20; that is in range, so the text is not
        // rewritten.
        row("width with blanks stays as typed", kTxtHourCircle, " 2 0", " 2 0");
        row("width of signs", kTxtHourCircle, "-/", "18");
        row("radius 128", kTxtClockRadius, "128", "128");
        row("radius 129", kTxtClockRadius, "129", "48");
        row("radius 47", kTxtClockRadius, "47", "48");
        row("radius 48", kTxtClockRadius, "48", "48");
        row("radius out of 32 bits", kTxtClockRadius, "&H123456789", "48");
    }
    void sizeBoxLosesTheFocus() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        StoreHost host;
        ConfigRules rules(host);
        rules.Pages.SizeText[box] = typed;
        rules.CheckSizeBox(static_cast<SizeBox>(box));
        QCOMPARE(rules.Pages.SizeText[box], shown);
    }

    // Backspace is 8, and the other accepted codes lie between space (0x20) and 9 (0x39). The
    // solidus (0x2F) stands just before 0 and the colon (0x3A) just after 9, so the rows show that
    // the lower neighbour passes and the upper one does not.
    void sizeBoxKeys_data() {
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << uint('0') << true;
        QTest::newRow("9") << uint('9') << true;
        QTest::newRow("backspace") << 8u << true;
        QTest::newRow("space") << uint(' ') << true;
        QTest::newRow("solidus") << uint('/') << true;
        QTest::newRow("colon") << uint(':') << false;
        QTest::newRow("letter") << uint('a') << false;
        QTest::newRow("double-byte") << uint(U'五') << false;
        // Unicode counts this character as a digit, so the row would fail if the rule asked for
        // any digit rather than an ASCII one.
        QTest::newRow("full-width digit") << uint(U'１') << false;
    }
    void sizeBoxKeys() {
        QFETCH(uint, code);
        QFETCH(bool, accepted);
        QCOMPARE(ConfigRules::AcceptsSizeKey(code), accepted);
    }

    // Follows one pick through its stages: start colour, proposed alpha, picked colour put into
    // the page, apply. Alpha travels apart in ChosenAlpha because the dialog's colour value
    // carries just blue, green and red.
    void colorPick() {
        StoreHost host;
        MakeCustom(host.Settings());
        // With theme 1 or 2 the fill would lay the preset's date colour over the one set on the
        // next line.
        host.Settings().ClockTheme = 0;
        host.Settings().DateFontColor = Argb(0x40102030);
        ConfigRules rules(host);
        rules.FillConfig();
        rules.Pages.CombTheme = 1;  // a selection the user made but did not apply
        const std::int32_t start = rules.PickStartColor(kTxtDateColor);
        // 0x40102030 is alpha 0x40, red 0x10, green 0x20, blue 0x30; without alpha and with blue
        // in the high byte it becomes 0x302010.
        QCOMPARE(start, 0x302010);
        QCOMPARE(rules.PickCurrentValue(kTxtDateColor), Argb(0x40102030));
        // The colour shown proposes the stored alpha, any other 255.
        rules.ProposeAlpha(start, start, rules.PickCurrentValue(kTxtDateColor));
        QCOMPARE(int(rules.ChosenAlpha), 0x40);
        // One step of red, 0x10 to 0x11, already makes it another colour.
        rules.ProposeAlpha(start, 0x302011, rules.PickCurrentValue(kTxtDateColor));
        QCOMPARE(int(rules.ChosenAlpha), 255);
        const ClockSettings before = host.Settings();
        rules.ChosenAlpha = 0;
        rules.TakePickedColor(kTxtDateColor, 0x0000FF);
        // The low byte 0xFF is red, so with alpha 0 the value is 0x00FF0000. The text drops the
        // leading zeros, and the apply below still reads the same number from it.
        QCOMPARE(rules.Pages.ColorText[kTxtDateColor], QStringLiteral("&HFF0000"));
        QCOMPARE(rules.Pages.ColorBack[kTxtDateColor], 0x0000FF);
        // A theme left selected would put its own colours back at the next fill after an apply.
        QCOMPARE(rules.Pages.CombTheme, 0);
        QCOMPARE(host.Settings(), before);  // until the next apply
        rules.ApplyConfig();
        QCOMPARE(host.Settings().DateFontColor, Argb(0x00FF0000));
        QCOMPARE(host.Settings().ClockTheme, 0);
    }

    // The defaults reach the record and the store without an apply, and the pages are filled
    // again, which replaces the unapplied 44 with the record's 30.
    void restoreGeneralDefaults() {
        StoreHost host;
        MakeCustom(host.Settings());
        host.Settings().Autorun = 1;
        ConfigRules rules(host);
        rules.FillConfig();
        rules.Pages.SizeText[kTxtHourCircle] = QStringLiteral("44");  // dropped
        rules.Pages.PageInFront = kPageAppearance;
        host.Steps.clear();
        rules.RestoreGeneralDefaults();
        const ClockSettings& s = host.Settings();
        QCOMPARE(s.TimeFormat, 0);
        QCOMPARE(s.AlwaysOnTop, 0);
        // Unlike AlwaysOnTop, where 0 is "否", autorun's 0 is "是", so this default turns it on.
        QCOMPARE(s.Autorun, 0);
        QCOMPARE(s.ClockRadius, 100);          // appearance untouched
        QCOMPARE(rules.Pages.CombAutorun, 0);  // "是"
        QCOMPARE(rules.Pages.SizeText[kTxtHourCircle], QStringLiteral("30"));
        QCOMPARE(rules.Pages.PageInFront, int(kPageGeneral));
        // The capital shows that a restore counts as the user's own choice of autorun, as a
        // changed list does in an apply.
        QCOMPARE(host.Steps, QStringLiteral("rUs"));
        QCOMPARE(host.Stored("TimeFormat"), 0);
        QCOMPARE(host.Stored("Autorun"), 0);
    }

    void restoreAppearanceDefaults() {
        StoreHost host;
        MakeCustom(host.Settings());
        ConfigRules rules(host);
        rules.FillConfig();
        host.Steps.clear();
        rules.RestoreAppearanceDefaults();
        const ClockSettings& s = host.Settings();
        QCOMPARE(s.ClockRadius, 48);
        QCOMPARE(s.BackgroundColor, Argb(0xFF000000));
        QCOMPARE(s.ClockTheme, 1);
        QCOMPARE(s.TimeFormat, 1);  // general untouched
        QCOMPARE(rules.Pages.CombTheme, 1);
        QCOMPARE(rules.Pages.ColorText[kTxtBackColor], QStringLiteral("&HFF000000"));
        // No u of either case: autorun belongs to the general page and is left alone here.
        QCOMPARE(host.Steps, QStringLiteral("rs"));
        QCOMPARE(host.Stored("ClockRadius"), 48);
    }
};

// Runs on a QCoreApplication, so no display is needed, but creating a QWidget in these tests would
// abort the program.
QTEST_GUILESS_MAIN(TestConfigRules)
#include "test_config_rules.moc"
