// The settings dialog's widgets on the offscreen platform: what the pages show,
// the size boxes' keys and checks, themes, the colour pick with the opacity
// dialog, the buttons and the close box, and the general restore.
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

#include "config/color_conversions.h"
#include "config/config_dialog.h"
#include "config/opacity_dialog.h"
#include "config/pick_color.h"
#include "config/store_config_host.h"
#include "config/xp_tab.h"
#include "support/when_shown.h"

namespace {

// Keeps the dialog and the host behind it together for one test. The dialog owns the host; the
// host member is a plain pointer for looking at it and is valid only while the dialog lives.
struct OpenDialog {
    StoreHost* host = nullptr;
    std::unique_ptr<ConfigDialog> dialog;
    explicit OpenDialog(const std::function<void(StoreHost&)>& prepare = {}) {
        auto owned = std::make_unique<StoreHost>();
        // Taken before the move below, since the owning pointer is empty once the dialog has the
        // host.
        host = owned.get();
        MakeCustom(host->Settings());
        // Runs after MakeCustom, so a test can overrule single settings, and before Load, so the
        // pages are filled from the result.
        if (prepare) {
            prepare(*host);
        }
        dialog = std::make_unique<ConfigDialog>(std::move(owned));
        dialog->Load();
        dialog->show();
        dialog->activateWindow();
        // Focus moves between widgets only in an active window, and the size box test depends on a
        // box losing it.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Drops whatever preparing and loading logged, so a test compares only the steps it causes
        // itself.
        host->Steps.clear();
    }
};

// Returns the texts in index order, so a comparison checks wording, count and position at once.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    return items;
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data has added.
// Tests that need the settings dialog build a new OpenDialog, so edits in one row's dialog do not
// reach the next.
class TestConfigDialogWidgets : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void pagesShowTheRecord() {
        OpenDialog d([](StoreHost& h) { h.TimeZoneIndex() = 60; });
        ConfigDialog& f = *d.dialog;
        QCOMPARE(f.windowTitle(), QStringLiteral("Quorv Clock 设置"));
        QCOMPARE(f.size(), QSize(402, 512));
        QCOMPARE(f.Tabs().TabCount(), 3);
        QCOMPARE(Items(f.General.CombOnTop), (QStringList{"否", "是"}));
        QCOMPARE(Items(f.General.CombDST), (QStringList{"标准时间", "夏令时", "自动"}));
        QCOMPARE(Items(f.General.CombDateFormat),
                 (QStringList{"年/月/日", "日/月/年", "月/日/年"}));
        QCOMPARE(Items(f.Appearance.CombTheme), (QStringList{"自定义", "默认", "蓝色之夜"}));
        QCOMPARE(f.General.CombOnTop->currentText(), QStringLiteral("是"));
        QCOMPARE(f.General.CombTimeFormat->currentText(), QStringLiteral("24 小时制"));
        QCOMPARE(f.General.CombDateFormat->currentText(), QStringLiteral("月/日/年"));
        QCOMPARE(f.General.CombTimeZone0->count(), 97);
        QCOMPARE(f.General.CombTimeZone0->currentIndex(), 60);
        QLineEdit* am = f.Appearance.ColorBoxes[kTxtAmHourColor];
        // The text holds alpha first: FF, then red DB, green 5C and blue 1C. The box's background
        // repeats the last three.
        QCOMPARE(am->text(), QStringLiteral("&HFFDB5C1C"));
        QCOMPARE(am->palette().color(QPalette::Base), QColor(0xDB, 0x5C, 0x1C));
        QCOMPARE(f.Appearance.ColorBoxes[kTxtBackColor]->palette().color(QPalette::Text),
                 QColor(Qt::red));
        QCOMPARE(f.Appearance.SizeBoxes[kTxtClockRadius]->text(), QStringLiteral("100"));
        QVERIFY(f.PicConfig(kPageGeneral).isVisible());
        QVERIFY(!f.PicConfig(kPageAppearance).isVisible());
        // A tab press brings its page to the front.
        QTest::mouseClick(&f.Tabs(), Qt::LeftButton, {}, QPoint(81 * 3 + 42, 14));
        // The click at x = 81 * 3 + 42 = 285 has to reach the alarms tab, and the page shown
        // before must give way.
        QVERIFY(f.PicConfig(kPageAlarms).isVisible());
        QVERIFY(!f.PicConfig(kPageGeneral).isVisible());
    }

    // Checks two stages. The column typed is the text while the box still has the focus, after
    // refused keys are dropped; afterLeaving is the text once the focus has gone, when an
    // unacceptable value is replaced by 18 for a circle width or 48 for the radius.
    void sizeBoxes_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterLeaving");
        const auto row = [](const char* name, SizeBox box, const char* keys, const char* typed,
                            const char* afterLeaving) {
            // The values must be streamed in the order and types of the columns above, hence the
            // cast of the box to int.
            QTest::newRow(name) << int(box) << QString::fromUtf8(keys) << QString::fromUtf8(typed)
                                << QString::fromUtf8(afterLeaving);
        };
        row("letters refused", kTxtHourCircle, "a2b5", "25", "25");
        // Space and solidus are not digits but get past the key check, so only leaving the box
        // replaces them, here with 18.
        row("space to solidus pass", kTxtHourCircle, " /", " /", "18");
        // The colon follows 9 directly in ASCII and is refused. The 3 that remains is too small a
        // width, so it becomes 18.
        row("colon refused", kTxtMinuteCircle, "3:", "3", "18");
        row("width 51", kTxtSecondCircle, "51", "51", "18");
        row("width 50", kTxtSecondCircle, "50", "50", "50");
        row("radius 129", kTxtClockRadius, "129", "129", "48");
        row("radius 128", kTxtClockRadius, "128", "128", "128");
        // The fourth character is dropped while typing: 1000 stays at 100, which is within range
        // and survives leaving.
        row("radius keeps 3", kTxtClockRadius, "1000", "100", "100");
        // The backspace removes the 7, and the remaining 4 is too small a radius, so leaving gives
        // 48.
        row("backspace passes", kTxtClockRadius, "47\b", "4", "48");
    }
    void sizeBoxes() {
        QFETCH(int, box);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, afterLeaving);
        OpenDialog d;
        ConfigDialog& f = *d.dialog;
        // A widget on a hidden page cannot take the focus, so the page must be in front first.
        f.ShowPage(kPageAppearance);
        QLineEdit* edit = f.Appearance.SizeBoxes[box];
        edit->setFocus();
        // Without this the keys would be added to the value loaded from the record.
        edit->clear();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), typed);
        // Moving the focus to another widget is what sets off the check of the value.
        f.Appearance.CombTheme->setFocus();
        QCOMPARE(edit->text(), afterLeaving);
        // The rules must hold the corrected text too, not the one typed.
        QCOMPARE(f.Rules().Pages.SizeText[box], afterLeaving);
    }

    void themeSelectionWritesTheRecordAtOnce() {
        OpenDialog d;
        ConfigDialog& f = *d.dialog;
        f.Appearance.CombTheme->setCurrentIndex(2);
        QCOMPARE(d.host->Settings().ClockRadius, 48);
        QCOMPARE(d.host->Settings().HourCircleWidth, 18);
        QCOMPARE(d.host->Settings().TimeFontColor, Argb(0xFF0099FF));
        QCOMPARE(f.Appearance.SizeBoxes[kTxtClockRadius]->text(), QStringLiteral("48"));
        QCOMPARE(f.Appearance.ColorBoxes[kTxtTimeColor]->text(), QStringLiteral("&HFF0099FF"));
        QCOMPARE(d.host->Steps, QString());  // nothing saved or re-applied
        f.Appearance.SizeBoxes[kTxtClockRadius]->setText(QStringLiteral("99"));
        // Copied after the box is set to 99, so the comparison covers only the switch to index 0,
        // which must change neither the record nor the box.
        const ClockSettings before = d.host->Settings();
        f.Appearance.CombTheme->setCurrentIndex(0);
        QCOMPARE(d.host->Settings(), before);
        QCOMPARE(f.Appearance.SizeBoxes[kTxtClockRadius]->text(), QStringLiteral("99"));
    }

    // Choose the colour shown or another; the opacity dialog starts from the stored
    // alpha or 255 and is left with "确定" after one arrow step, or with its close box.
    void colorPick_data() {
        QTest::addColumn<bool>("sameColor");
        QTest::addColumn<bool>("okButton");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<int>("taken");
        // 0xCC is 204, and one step down makes 203, or 0xCB. A different colour starts at 255 and
        // goes to 254.
        QTest::newRow("same colour, 确定") << true << true << 0xCC << 0xCB;
        QTest::newRow("other colour, 确定") << false << true << 255 << 254;
        // The arrow step is made here too, but closing discards it: the new colour is still taken,
        // with the proposed 255.
        QTest::newRow("other colour, close box") << false << false << 255 << 255;
        QTest::newRow("same colour, close box") << true << false << 0xCC << 0xCC;
    }
    void colorPick() {
        QFETCH(bool, sameColor);
        QFETCH(bool, okButton);
        QFETCH(int, proposed);
        QFETCH(int, taken);
        // "蓝色之夜" puts its date colour 0xCC00B0E4 into the record as the dialog fills.
        OpenDialog d([](StoreHost& h) { h.Settings().ClockTheme = 2; });
        ConfigDialog& f = *d.dialog;
        QCOMPARE(f.Appearance.CombTheme->currentIndex(), 2);
        // The first choice equals the red, green and blue of the stored 0xCC00B0E4, which is why
        // its alpha is proposed again.
        const QColor chosen = sameColor ? QColor(0x00, 0xB0, 0xE4) : QColor(0x00, 0x00, 0xFF);
        // No alpha can be -1, so the comparison fails if the opacity dialog never appears.
        int shownAlpha = -1;
        QString shownLabel;
        QString labelAfterArrow;
        // Both handlers must be in place before their dialog opens: this one before the click
        // below, the inner one before accept() leads on to the opacity dialog. The results are
        // read as soon as the click returns.
        WhenShown<QColorDialog>([&](QColorDialog& colors) {
            QCOMPARE(QColorDialog::customColor(1), QColor(Qt::black));
            colors.setCurrentColor(chosen);
            WhenShown<OpacityDialog>([&](OpacityDialog& alpha) {
                shownAlpha = alpha.HSValue->value();
                shownLabel = alpha.LabValue->text();
                // What a click on the left arrow does.
                alpha.HSValue->triggerAction(QAbstractSlider::SliderSingleStepSub);
                labelAfterArrow = alpha.LabValue->text();
                if (okButton) {
                    alpha.CmdOK->click();
                } else {
                    alpha.close();
                }
            });
            colors.accept();
        });
        f.Appearance.CmdColor[kTxtDateColor]->click();
        QCOMPARE(shownAlpha, proposed);
        QCOMPARE(shownLabel, QStringLiteral("透明值： ") + QString::number(proposed));
        // The arrow step changes the value but not the label, which keeps the opening number. A
        // drag does update it, as alphaDialogStoresOnlyOnOk checks.
        QCOMPARE(labelAfterArrow, shownLabel);
        const std::int32_t value = MakeArgb(ToDialogColor(chosen), std::uint8_t(taken));
        QCOMPARE(f.Appearance.ColorBoxes[kTxtDateColor]->text(), ArgbText(value));
        // A completed pick turns the theme to custom, even when the colour and alpha come out the
        // same.
        QCOMPARE(f.Appearance.CombTheme->currentIndex(), 0);
        QCOMPARE(d.host->Settings().DateFontColor, Argb(0xCC00B0E4));  // until applied
    }

    void cancelledPickChangesNothing() {
        OpenDialog d;
        ConfigDialog& f = *d.dialog;
        f.Appearance.CombTheme->setCurrentIndex(1);
        const ConfigPages before = f.Rules().Pages;
        const ClockSettings settings = d.host->Settings();
        WhenShown<QColorDialog>([](QColorDialog& colors) {
            // Selects a new colour first, so the test shows that rejecting throws away a real
            // change.
            colors.setCurrentColor(Qt::green);
            colors.reject();
        });
        f.Appearance.CmdColor[kTxtMinuteColor]->click();
        QCOMPARE(f.Rules().Pages, before);
        QCOMPARE(f.Appearance.CombTheme->currentIndex(), 1);
        QCOMPARE(d.host->Settings(), settings);
    }

    void alphaDialogStoresOnlyOnOk() {
        // The dialog writes its result into this variable, so it is declared first and outlives
        // the dialog.
        std::uint8_t chosen = 0;
        OpacityDialog alpha(chosen, false);
        QCOMPARE(alpha.size(), QSize(304, 140));
        QCOMPARE(alpha.windowTitle(), QStringLiteral("设置颜色透明值"));
        QCOMPARE(alpha.LabValue->text(), QStringLiteral("透明值： 0"));
        QCOMPARE(alpha.HSValue->pageStep(), 32);
        alpha.HSValue->setValue(200);
        alpha.close();
        // The slider stood at 200, yet closing leaves the caller's value at 0.
        QCOMPARE(int(chosen), 0);
        // A drag shows the value while it moves.
        alpha.HSValue->setSliderDown(true);
        // QAbstractSlider reports a move as a drag only while the slider is down, so
        // setSliderDown(true) has to come first.
        alpha.HSValue->setSliderPosition(77);
        QCOMPARE(alpha.LabValue->text(), QStringLiteral("透明值： 77"));
        alpha.HSValue->setSliderDown(false);
        alpha.CmdOK->click();
        QCOMPARE(int(chosen), 77);
    }

    void buttons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("stillOpen");
        // Both buttons must log the same steps in the same order; they differ only in whether the
        // dialog stays open.
        QTest::newRow("确定") << QStringLiteral("确定") << QStringLiteral("zrus") << false;
        QTest::newRow("应用") << QStringLiteral("应用") << QStringLiteral("zrus") << true;
        QTest::newRow("close box") << QString() << QString() << false;
    }
    void buttons() {
        QFETCH(QString, button);
        QFETCH(QString, steps);
        QFETCH(bool, stillOpen);
        // Saves the record beforehand so the store already holds 1 for AlwaysOnTop when the close
        // box row reads it. OpenDialog clears the step this logs.
        OpenDialog d([](StoreHost& h) { h.SaveSettings(); });
        ConfigDialog& f = *d.dialog;
        // Changes 是 to 否, an edit that the buttons must carry over and the close box must drop.
        f.General.CombOnTop->setCurrentIndex(0);
        if (button == u"确定") {
            f.CmdOK->click();
        } else if (button == u"应用") {
            f.CmdApply->click();
        } else {
            f.close();
        }
        QCOMPARE(d.host->Steps, steps);
        QCOMPARE(f.isVisible(), stillOpen);
        // No steps means nothing was applied, so the old 1 stays in the record and, below, in the
        // store; otherwise both hold 0.
        QCOMPARE(d.host->Settings().AlwaysOnTop, steps.isEmpty() ? 1 : 0);
        QCOMPARE(d.host->Stored("AlwaysOnTop"), steps.isEmpty() ? 1 : 0);
    }

    void restoreGeneralDefaults() {
        OpenDialog d([](StoreHost& h) { h.Autorun = 1; });
        ConfigDialog& f = *d.dialog;
        // Starts from another page so that the check for the general page below proves the restore
        // brings it forward.
        f.ShowPage(kPageAppearance);
        f.General.CmdReset->click();
        QCOMPARE(f.General.CombTimeZone0->count(), 97);
        // Together with the count, this shows the list was refilled and not extended: 97 entries,
        // none twice.
        QStringList zones = Items(f.General.CombTimeZone0);
        zones.removeDuplicates();
        QCOMPARE(zones.size(), 97);
        // Autorun was on before and still reads 是, while the always-on-top choice falls back to 否.
        QCOMPARE(f.General.CombAutorun->currentText(), QStringLiteral("是"));
        QCOMPARE(f.General.CombOnTop->currentText(), QStringLiteral("否"));
        QVERIFY(f.PicConfig(kPageGeneral).isVisible());
        QCOMPARE(d.host->Steps, QStringLiteral("rUsma"));
        // The defaults are in the store straight away, without 应用 being pressed.
        QCOMPARE(d.host->Stored("AlwaysOnTop"), 0);
        QCOMPARE(d.host->Stored("TimeFormat"), 0);
    }
};

// Creates the QApplication that widgets need. The moc include follows the class because Q_OBJECT
// is used in a source file.
QTEST_MAIN(TestConfigDialogWidgets)
#include "test_config_dialog_widgets.moc"
