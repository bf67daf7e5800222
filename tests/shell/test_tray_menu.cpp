// The clock's pop-up menu on the test environment's X server: its five lines at
// the pointer, and what each line does when chosen by its key or the mouse.
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "app/clock_app.h"
#include "app/settings_steps.h"
#include "app/shell_commands.h"
#include "common/product_links.h"
#include "shell/about_box.h"
#include "shell/menu_owner.h"
#include "support/xdg_open_log.h"
#include "timezones/time_zone_table.h"

namespace {

// Ends in the ClockName that MenuTestClock sets. Change both together, or the ClockRadius checks
// look under the wrong key.
const QString kClockKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorv Clock\\Menu test");

// A clock's state as start-up leaves it, without its window.
std::unique_ptr<ClockApp> MenuTestClock() {
    auto app = std::make_unique<ClockApp>(CreatePlatformServices());
    app->ClockName = QStringLiteral("Menu test");
    InitTimeZoneTable(app->ZoneTable);
    LoadClockSettings(*app);
    return app;
}

// Returns null when the menu does not show within qWaitFor's default time; QVERIFY returns without
// a value and so cannot be used here, which leaves the check to the callers. The menu belongs to
// app.Menu, so the pointer is good only while the app lives.
QMenu* OpenMenu(ClockApp& app, const QPoint& at) {
    OpenTrayMenu(app, at);
    QMenu* menu = &app.Menu->TrayMenu();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        return nullptr;
    }
    return menu;
}

}  // namespace

class TestTrayMenu : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { ForgetXdgOpened(); }

    void fiveLinesAtThePointer() {
        std::unique_ptr<ClockApp> app = MenuTestClock();
        const QPoint at(300, 200);
        QMenu* menu = OpenMenu(*app, at);
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->geometry().topLeft(), at);
        QStringList lines;
        for (const QAction* action : menu->actions()) {
            lines << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        QCOMPARE(lines, (QStringList{"配置（&C）", "关于Quorv时钟（&A）", "官方网站（&V）", "-",
                                     "退出（&E）"}));
        // The hidden window that owns it stays hidden; a second pop-up reuses both.
        QVERIFY(!app->Menu->isVisible());
        QCOMPARE(app->Menu->windowTitle(), "Quorv Clock");
        MenuOwner* tray = app->Menu.get();
        // Closed first, or the wait in the second OpenMenu would end at once on the menu still
        // visible from the first.
        menu->close();
        QCOMPARE(OpenMenu(*app, QPoint(500, 400)), menu);
        QCOMPARE(app->Menu.get(), tray);
        QCOMPARE(menu->geometry().topLeft(), QPoint(500, 400));
        menu->close();
    }

    // The line is an index into the menu's actions, and the separator counts: 0 is the
    // configuration line, 3 the separator, 4 the exit. The command picks the checks below, where a
    // word other than "about" or "web site" gets the exit checks.
    void linesDoTheirCommand_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("command");
        QTest::newRow("about, key A") << 1 << true << "about";
        QTest::newRow("about, mouse") << 1 << false << "about";
        QTest::newRow("web site, key V") << 2 << true << "web site";
        QTest::newRow("web site, mouse") << 2 << false << "web site";
        QTest::newRow("exit, key E") << 4 << true << "exit";
        QTest::newRow("exit, mouse") << 4 << false << "exit";
    }
    void linesDoTheirCommand() {
        QFETCH(int, line);
        QFETCH(bool, byKey);
        QFETCH(QString, command);
        // A new app for each row, as an exit row leaves ExitClockBegun set.
        std::unique_ptr<ClockApp> app = MenuTestClock();
        QMenu* menu = OpenMenu(*app, QPoint(200, 150));
        QVERIFY(menu != nullptr);
        QAction* action = menu->actions().at(line);
        if (byKey) {
            // The key is the character after the ampersand: 退出（&E） gives E.
            const QChar key = action->text().at(action->text().indexOf(u'&') + 1);
            // Where Qt sends the keys while a pop-up is open.
            QCOMPARE(QApplication::activePopupWidget(), menu);
            QTest::keyClick(menu, key.toLatin1());
        } else {
            // actionGeometry() is in the menu's own coordinates, which mouseClick expects for a
            // widget.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        QTRY_VERIFY(!menu->isVisible());

        if (command == "about") {
            QTRY_VERIFY(app->About && app->About->isVisible());
            QVERIFY(!app->ExitClockBegun);
            QCOMPARE(XdgOpened(), QStringList());
        } else if (command == "web site") {
            // Waits, because xdg-open runs as a process of its own and the address may be noted
            // only after the command has returned.
            QTRY_COMPARE(XdgOpened(), QStringList{QString::fromUtf16(kProductWebSite)});
            QVERIFY(!app->About);
            QVERIFY(!app->ExitClockBegun);
        } else {
            // The exit procedure, with the settings saved.
            QVERIFY(app->ExitClockBegun);
            QVERIFY(!app->Reg.ReadRegValue(kClockKey, "ClockRadius").IsEmpty());
            QCOMPARE(XdgOpened(), QStringList());
        }
        // The about and web site rows must leave the clock's settings unsaved.
        if (!app->ExitClockBegun) {
            QVERIFY(app->Reg.ReadRegValue(kClockKey, "ClockRadius").IsEmpty());
        }
    }

    // The exit closes the menu window and an open about box with the rest.
    void exitClosesTheShellWindows() {
        std::unique_ptr<ClockApp> app = MenuTestClock();
        OpenAboutBox(*app);
        QVERIFY(QTest::qWaitForWindowExposed(app->About));
        QMenu* menu = OpenMenu(*app, QPoint(100, 100));
        QVERIFY(menu != nullptr);
        // trigger() runs the command without closing the menu, as a click would, so the menu found
        // hidden below was closed by the exit.
        menu->actions().at(4)->trigger();
        QVERIFY(app->ExitClockBegun);
        QVERIFY(!menu->isVisible());
        // About becomes null when the box is destroyed, which may happen only after the exit
        // procedure has returned.
        QTRY_VERIFY(!app->About);
    }
};

QTEST_MAIN(TestTrayMenu)
#include "test_tray_menu.moc"
