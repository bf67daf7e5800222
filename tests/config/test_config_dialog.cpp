// The settings dialog opened from a running clock, on the test environment's X
// server with openbox, driven with xdotool as a user drives it: one dialog at a
// time, "窗口置顶：" "是" with "确定" puts the clock on top and stores it, a new
// radius applied resizes the clock at once.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/clock_app.h"
#include "app/drawing_resources.h"
#include "app/settings_steps.h"
#include "app/shell_commands.h"
#include "config/alarm_page.h"
#include "config/clock_manager_page.h"
#include "config/config_dialog.h"
#include "config/opacity_dialog.h"
#include "config/xp_tab.h"
#include "platform/linux/xdg_autostart.h"
#include "settings/autorun.h"
#include "support/running_clock.h"
#include "support/when_shown.h"
#include "window/clock_window.h"

namespace {

void XdoTool(const QStringList& arguments) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

// xdotool speaks the server's pixels; Qt's global places are scaled by the screen's ratio.
void ClickAt(QPointF logical) {
    const QPoint global =
        (logical * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
    XdoTool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

void Click(const QWidget* widget) {
    ClickAt(widget->mapToGlobal(widget->rect().center()));
}

// Picks an item of a drop-down list: opens it, then clicks the item.
void Choose(QComboBox* list, int item) {
    Click(list);
    QTRY_VERIFY(list->view()->isVisible());
    QAbstractItemView* view = list->view();
    ClickAt(
        view->viewport()->mapToGlobal(view->visualRect(view->model()->index(item, 0)).center()));
    QTRY_COMPARE(list->currentIndex(), item);
}

bool ClockIsAbove(const QWidget& clock) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(clock.windowHandle()->winId()),
                 QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished();
    return xprop.readAllStandardOutput().contains("_NET_WM_STATE_ABOVE");
}

int DialogsOpen() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += qobject_cast<ConfigDialog*>(w) != nullptr && w->isVisible();
    }
    return count;
}

ConfigDialog& OpenedDialog(ClockApp& app) {
    OpenConfigDialog(app);
    ConfigDialog* dialog = app.Dialog.data();
    [&] { QVERIFY(dialog && QTest::qWaitForWindowActive(dialog)); }();
    return *dialog;
}

}  // namespace

class TestConfigDialog : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void aSecondOpenRaisesTheFirst() {
        RunningClock clock;
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        dialog.Appearance.SizeBoxes[kTxtHourCircle]->setText(QStringLiteral("33"));
        OpenConfigDialog(*clock.App);
        QCOMPARE(clock.App->Dialog.data(), &dialog);
        QCOMPARE(DialogsOpen(), 1);
        // Not filled again: the edit is still there.
        QCOMPARE(dialog.Appearance.SizeBoxes[kTxtHourCircle]->text(), QStringLiteral("33"));
    }

    // A clock writes its autostart entry when it first ends: until then the list
    // shows the stored choice, "是" by default.
    void firstStartShowsTheStoredAutorun() {
        RunningClock clock(QStringLiteral("Never ended"));
        QVERIFY(!XdgAutostart(DefaultAutostartFolder()).ReadEntry(AutorunValueName("Never ended")));
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        QCOMPARE(dialog.General.CombAutorun->currentText(), QStringLiteral("是"));
    }

    void onTopChosenAndConfirmed() {
        RunningClock clock;
        clock.App->Settings.AlwaysOnTop = 0;
        clock.App->Window->ApplyStacking();
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        QVERIFY(!ClockIsAbove(*clock.App->Window));
        Choose(dialog.General.CombOnTop, 1);
        QCOMPARE(dialog.General.CombOnTop->currentText(), QStringLiteral("是"));
        Click(dialog.CmdOK);
        QTRY_VERIFY(clock.App->Dialog.isNull());
        QCOMPARE(clock.App->Settings.AlwaysOnTop, 1);
        QCOMPARE(clock.Stored("AlwaysOnTop"), 1);
        // The window manager sets the state in its own time.
        QTRY_VERIFY(ClockIsAbove(*clock.App->Window));
        // Opened again, the dialog of a clock on top is on top too.
        ConfigDialog& again = OpenedDialog(*clock.App);
        QVERIFY(again.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void newRadiusResizesTheClock() {
        RunningClock clock;
        clock.App->Settings.ClockTheme = 0;
        clock.App->Settings.ClockRadius = 48;
        ReapplySettings(*clock.App);
        const int before = clock.App->Window->width();
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        ClickAt(dialog.Tabs().mapToGlobal(QPoint(81 + 42, 14)));  // "外观"
        QTRY_VERIFY(dialog.PicConfig(kPageAppearance).isVisible());
        QLineEdit* radius = dialog.Appearance.SizeBoxes[kTxtClockRadius];
        Click(radius);
        QTRY_VERIFY(radius->hasFocus());
        XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        XdoTool({QStringLiteral("type"), QStringLiteral("x100")});
        QTRY_COMPARE(radius->text(), QStringLiteral("100"));
        Click(dialog.CmdApply);
        QTRY_COMPARE(clock.App->Settings.ClockRadius, 100);
        QVERIFY(clock.App->Dialog);
        QCOMPARE(clock.Stored("ClockRadius"), 100);
        const int side = 2 * clock.App->Geometry.FaceCenter;
        QVERIFY(side > before);
        QTRY_COMPARE(clock.App->Window->width(), side);
    }

    // The clock draws the new zone's time as soon as it is applied, not at the next second.
    void zoneChangeShowsAtOnce() {
        RunningClock clock;
        const TimeZoneTable& zones = clock.App->ZoneTable;
        clock.App->TimeZoneIndex = FirstRowWithMinutes(zones, 0);
        clock.App->Settings.TimeStandard = 0;
        ReapplySettings(*clock.App);
        QTRY_VERIFY(clock.App->Window->FramesPresented() > 0);
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        const double before = clock.App->Window->CurrentZoneTime().ToDouble();
        const std::uint64_t frames = clock.App->Window->FramesPresented();
        dialog.General.CombTimeZone0->setCurrentIndex(FirstRowWithMinutes(zones, 480));
        // What the clock shows when a timer started just after the apply comes due,
        // which is right after a frame the apply asked for: a clock that waits for
        // its next second still shows the old zone then, however busy the machine.
        QTimer afterApply;
        afterApply.setSingleShot(true);
        std::optional<std::uint64_t> framesThen;
        double shownThen = 0;
        connect(&afterApply, &QTimer::timeout, this, [&] {
            framesThen = clock.App->Window->FramesPresented();
            shownThen = clock.App->Window->CurrentZoneTime().ToDouble();
        });
        connect(dialog.CmdApply, &QPushButton::clicked, &afterApply, [&] { afterApply.start(0); });
        Click(dialog.CmdApply);
        QTRY_VERIFY(framesThen);
        QVERIFY(*framesThen > frames);
        const double hours = (shownThen - before) * 24;
        QVERIFY2(hours > 7.99 && hours < 8.01, qPrintable(QString::number(hours)));
        QCOMPARE(clock.App->Settings.ZoneBiasMinutes, 480);
        QCOMPARE(clock.Stored("TimeZoneIndex"), FirstRowWithMinutes(zones, 480));
    }

    // A message of the dialog belongs to it and shows over it, not in the middle
    // of the screen: the alarm page's failed save, the manager page's refused name.
    void messagesShowOverTheDialog_data() {
        QTest::addColumn<bool>("alarmPage");
        QTest::newRow("failed save of the alarms") << true;
        QTest::newRow("refused clock name") << false;
    }
    void messagesShowOverTheDialog() {
        QFETCH(bool, alarmPage);
        RunningClock clock;
        const QTemporaryDir dir;
        clock.App->AlarmFilePath = dir.filePath(QStringLiteral("missing/Dialog test.cfg"));
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        dialog.move(0, 0);
        QWidget* owner = nullptr;
        QPoint centre;
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            owner = box.parentWidget();
            centre = box.geometry().center();
            box.accept();
        });
        if (alarmPage) {
            auto* page = dialog.findChild<AlarmPage*>();
            QVERIFY(page);
            page->CmdAlarmButtons[AlarmPageTexts::kAdd]->click();
        } else {
            auto* page = dialog.findChild<ClockManagerPage*>();
            QVERIFY(page);
            page->TxtDisplayName->setText(QStringLiteral("Default"));  // listed already
            page->CmdTimeZoneButtons[ClockManagerTexts::kAdd]->click();
        }
        QCOMPARE(owner, &dialog);
        QVERIFY(dialog.frameGeometry().contains(centre));
    }

    // Keys move the opacity slider the way its thumb goes: right towards
    // "不透明", left towards "透明", as the scroll bar's keys do.
    void alphaSliderKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");  // from 200
        QTest::newRow("Right") << "Right" << 201;
        QTest::newRow("Left") << "Left" << 199;
        QTest::newRow("Down") << "Down" << 201;
        QTest::newRow("Up") << "Up" << 199;
        QTest::newRow("Page_Down") << "Page_Down" << 232;
        QTest::newRow("Page_Up") << "Page_Up" << 168;
        QTest::newRow("End") << "End" << 255;
        QTest::newRow("Home") << "Home" << 0;
    }
    void alphaSliderKeys() {
        QFETCH(QString, key);
        QFETCH(int, value);
        std::uint8_t chosen = 200;
        OpacityDialog box(chosen, false);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.HSValue->setFocus();
        QTRY_VERIFY(box.HSValue->hasFocus());
        XdoTool({QStringLiteral("key"), key});
        QTRY_COMPARE(box.HSValue->value(), value);
        QCOMPARE(box.LabValue->text(), QStringLiteral("透明值： 200"));  // only a drag shows it
    }

    // "自动" chosen and applied is stored as 2, and the face shows the zone by its
    // own rules at the frame the apply asks for: Caracas, whose row still says
    // -04:30, half an hour later.
    void autoTimeStandardShowsAtOnce() {
        RunningClock clock;
        clock.App->TimeZoneIndex = 17;
        ApplyTimeZoneRow(clock.App->ZoneTable, 17, clock.App->Settings);
        clock.App->Settings.TimeStandard = 0;
        ReapplySettings(*clock.App);
        QTRY_VERIFY(clock.App->Window->FramesPresented() > 0);
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        Choose(dialog.General.CombDST, 2);
        QCOMPARE(dialog.General.CombDST->currentText(), QStringLiteral("自动"));
        const double before = clock.App->Window->CurrentZoneTime().ToDouble();
        std::optional<double> shownThen;
        QTimer afterApply;
        afterApply.setSingleShot(true);
        connect(&afterApply, &QTimer::timeout, this,
                [&] { shownThen = clock.App->Window->CurrentZoneTime().ToDouble(); });
        connect(dialog.CmdApply, &QPushButton::clicked, &afterApply, [&] { afterApply.start(0); });
        Click(dialog.CmdApply);
        QTRY_VERIFY(shownThen);
        const double hours = (*shownThen - before) * 24;
        QVERIFY2(hours > 0.49 && hours < 0.51, qPrintable(QString::number(hours)));
        QCOMPARE(clock.App->Settings.TimeStandard, 2);
        QCOMPARE(clock.Stored("TimeStandard"), 2);
    }

    // Only with QUORV_SCREENSHOT_DIR set: the dialog's four tabs, both pages
    // filled, and the opacity dialog at 255 and 0, as the screen shows them.
    void screenshots() {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            QSKIP("QUORV_SCREENSHOT_DIR not set");
        }
        RunningClock clock;
        ConfigDialog& dialog = OpenedDialog(*clock.App);
        const auto shoot = [&dir](const QString& name) {
            QApplication::processEvents();
            QTest::qWait(200);  // the window manager's frame drawn
            QCOMPARE(QProcess::execute(QStringLiteral("import"),
                                       {QStringLiteral("-window"), QStringLiteral("root"),
                                        QDir(dir).filePath(name + QStringLiteral(".png"))}),
                     0);
        };
        for (int tab = 0; tab < 4; ++tab) {
            ClickAt(dialog.Tabs().mapToGlobal(QPoint(81 * tab + 42, 14)));
            QTRY_VERIFY(dialog.PicConfig(tab).isVisible());
            shoot(QStringLiteral("config-tab-%1").arg(tab));
        }
        // The hover bar on "常规" while "闹钟" is selected.
        const QPoint general = dialog.Tabs().mapToGlobal(QPoint(42, 14));
        const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        XdoTool({QStringLiteral("mousemove"), QString::number(qRound(general.x() * ratio)),
                 QString::number(qRound(general.y() * ratio))});
        QTRY_VERIFY(dialog.Tabs().Strip().HoverBarVisible);
        shoot(QStringLiteral("config-hover"));
        for (int alpha : {255, 0}) {
            std::uint8_t chosen = static_cast<std::uint8_t>(alpha);
            OpacityDialog box(chosen, false, &dialog);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            shoot(QStringLiteral("alpha-%1").arg(alpha));
        }
    }
};

QTEST_MAIN(TestConfigDialog)
#include "test_config_dialog.moc"
