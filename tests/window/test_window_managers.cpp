// The clock's window as users of other desktops meet it: the same checks under
// each window manager test_window_managers.sh starts (QUORV_WM), with or without a
// compositing manager (QUORV_COMPOSITOR: none, own, or the program's name), on an X
// server of the script's own. Where a window manager cannot do a thing, the check
// says why and makes sure nothing worse happens.
#include <QtTest>
#include <csignal>

#include "support/user_session.h"
#include "window/clock_pointer.h"

using namespace clock_pointer;

namespace {

const QString kWm = qEnvironmentVariable("QUORV_WM");
const QString kCompositor = qEnvironmentVariable("QUORV_COMPOSITOR", "none");
const QString kDialogCaption = QString::fromUtf8("Quorv Clock 设置");
constexpr std::uint32_t kEveryDesktop = 0xFFFFFFFFu;

bool Composited() {
    return kCompositor != "none";
}

// What a window manager does with the clock while the desktop is shown.
enum class ShownDesktop { KeepsTheClock, HidesTheClock, HidesNothing };

ShownDesktop WhileTheDesktopIsShown() {
    // Mutter hides every window but the desktop and docks, and a window shown
    // again ends the shown desktop. Fluxbox's ShowDesktop iconifies every window
    // and brings them back at the next one only when none is left to iconify: a
    // clock shown again would be all that the next one iconifies.
    if (kWm == "mutter" || kWm == "fluxbox") {
        return ShownDesktop::HidesTheClock;
    }
    // i3 has no shown desktop; KWin without a Plasma desktop marks the desktop
    // shown and hides no window.
    if (kWm == "i3" || kWm == "kwin_x11") {
        return ShownDesktop::HidesNothing;
    }
    return ShownDesktop::KeepsTheClock;
}

}  // namespace

class TestWindowManagers : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(!kWm.isEmpty());
        QVERIFY(windows_.IsConnected());
        if (Composited()) {
            QTRY_VERIFY_WITH_TIMEOUT(x11_.SelectionOwned("_NET_WM_CM_S0"), 20000);
        } else {
            QVERIFY(!x11_.SelectionOwned("_NET_WM_CM_S0"));
        }
    }

    // Where it was stored, without a frame, out of the taskbar and the pager, on
    // every desktop; the close button ends it with status 0, its place as it was
    // (a clock put elsewhere by the window manager would creep at every start).
    void placedAsStoredWithoutFrame() {
        UserSession session;
        session.Plant("Oslo", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Oslo"}, session.Environment());
        const WindowHandle window = StartedWindow(clock, "Oslo");
        QVERIFY(window != 0);
        QTRY_COMPARE(WindowOrigin(window), QPoint(100, 100));
        QCOMPARE(x11_.ScreenRect(window), QRect(100, 100, kSide, kSide));
        QCOMPARE(x11_.ScreenRect(x11_.TopLevel(window)), QRect(100, 100, kSide, kSide));
        const QList<std::uint32_t> extents = x11_.Items(window, "_NET_FRAME_EXTENTS");
        QVERIFY(extents.isEmpty() || extents == (QList<std::uint32_t>{0, 0, 0, 0}));
        VerifyDesktopStates(window);

        QVERIFY(Activate(window));
        QVERIFY(ClickButton(x11_, window, kClose, [&] { return !clock.Running(); }));
        QVERIFY(clock.EndsWith(0));
        QCOMPARE(session.Setting("Oslo", "Left").AsNumber(), 1500);
        QCOMPARE(session.Setting("Oslo", "Top").AsNumber(), 1500);
    }

    // A click on a transparent corner of the clock reaches the window beneath it,
    // after a click on the face made the clock active.
    void cornerClickReachesTheWindowBeneath() {
        x11_test::ForeignWindow beneath;
        beneath.Place(QRect(40, 40, 200, 200));
        beneath.WatchPresses();
        beneath.Map();
        QTRY_VERIFY(x11_.Viewable(beneath.Id()));
        UserSession session;
        session.Plant("Lima", kOpaqueDisc + " Left=1500 Top=1500 AlwaysOnTop=1");
        ClockProcess clock({"Lima"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Lima", QPoint(100, 100));
        QVERIFY(window != 0);
        const QPoint corner(104, 104);
        QVERIFY(x11_.ScreenRect(beneath.Id()).contains(corner));
        QVERIFY(Activate(window));
        beneath.Pressed();

        Xdotool({"mousemove", At(corner.x()), At(corner.y()), "click", "1"});
        QVERIFY(QTest::qWaitFor([&] { return beneath.Pressed(); }, 3000));
        QVERIFY(clock.Running());
    }

    // Esc turns "always on top" on and off, each stored at once, with the keyboard
    // kept: a third Esc still reaches the clock, which stays above the window it
    // was above. PageDown toggles the scale, stored at once.
    void keysKeepTheFocus() {
        x11_test::ForeignWindow other;
        other.Map();
        QTRY_VERIFY(x11_.Viewable(other.Id()));
        UserSession session;
        session.Plant("Rome", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Rome"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Rome", QPoint(100, 100));
        QVERIFY(window != 0);
        QVERIFY(Activate(window));
        QTRY_COMPARE(x11_.InputFocus(), window);
        const xcb_atom_t above = x11_.Atom("_NET_WM_STATE_ABOVE");
        const auto overOther = [&] {
            const QList<std::uint32_t> stacking =
                x11_.Items(x11_.Root(), "_NET_CLIENT_LIST_STACKING");
            return stacking.indexOf(window) > stacking.indexOf(other.Id());
        };

        for (const int onTop : {1, 0, 1, 0}) {
            Xdotool({"key", "Escape"});
            QTRY_COMPARE(session.Setting("Rome", "AlwaysOnTop").AsNumber(), onTop);
            if (Supported("_NET_WM_STATE_ABOVE")) {
                // i3 has no such state: its floating windows stay over tiled ones.
                QTRY_COMPARE(x11_.Items(window, "_NET_WM_STATE").contains(above), onTop == 1);
            }
            QCOMPARE(x11_.InputFocus(), window);
            QVERIFY(x11_.Viewable(window));
            if (x11_.Items(x11_.Root(), "_NET_CLIENT_LIST_STACKING").contains(window)) {
                QVERIFY(overOther());
            }
        }
        QVERIFY(!x11_.Items(window, "_NET_WM_STATE")
                     .contains(x11_.Atom("_NET_WM_STATE_DEMANDS_ATTENTION")));

        Xdotool({"key", "Next"});
        QTRY_COMPARE(session.Setting("Rome", "DisplayScale").AsNumber(), 1);
        QCOMPARE(WindowOrigin(window), QPoint(100, 100));
    }

    // The move button's drag puts the clock where it was dropped, stored then.
    void moveButtonDragIsStored() {
        UserSession session;
        session.Plant("Cairo", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Cairo"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Cairo", QPoint(100, 100));
        QVERIFY(window != 0);
        QVERIFY(DragMoveButton(x11_, window, QPoint(600, 500)));
        const QPoint expected = QPoint(600, 500) - kMove;
        QTRY_COMPARE(session.Setting("Cairo", "Left").AsNumber(), expected.x() * 15);
        QTRY_COMPARE(session.Setting("Cairo", "Top").AsNumber(), expected.y() * 15);
        QCOMPARE(WindowOrigin(window), expected);
    }

    // A press on the move button that a busy clock answers only after the button
    // came up is a click: the window does not go on following the bare pointer,
    // and the next drag is the clock's own and stored.
    void pressAnsweredLateMovesNothing() {
        UserSession session;
        session.Plant("Lima", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Lima"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Lima", QPoint(100, 100));
        QVERIFY(window != 0);
        QVERIFY(ShowButtons(x11_, QPoint(100, 100)));
        clock.Signal(SIGSTOP);
        Xdotool({"mousemove", At(100 + kMove.x()), At(100 + kMove.y()), "click", "1"});
        clock.Signal(SIGCONT);
        // No sign tells when the clock has answered: it is given time.
        QTest::qWait(1500);
        for (const QPoint to : {QPoint(500, 400), QPoint(700, 600)}) {
            Xdotool({"mousemove", At(to.x()), At(to.y())});
            QTest::qWait(500);
        }
        QCOMPARE(WindowOrigin(window), QPoint(100, 100));
        QVERIFY(DragMoveButton(x11_, window, QPoint(600, 500)));
        QTRY_COMPARE(session.Setting("Lima", "Left").AsNumber(), (600 - kMove.x()) * 15);
    }

    // The menu and the settings dialog open; the clock is on every desktop before
    // the dialog opened, while it is open, and after it closed.
    void menuAndDialogKeepItOnEveryDesktop() {
        UserSession session;
        session.Plant("Kyiv", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Kyiv"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Kyiv", QPoint(100, 100));
        QVERIFY(window != 0);
        VerifyOnEveryDesktop(window);

        const QList<xcb_window_t> popupsBefore = x11_.Popups();
        Xdotool({"mousemove", "223", "223", "click", "3"});
        QTRY_VERIFY(x11_.Popups().size() > popupsBefore.size());
        Xdotool({"key", "Escape"});
        QTRY_COMPARE(x11_.Popups().size(), popupsBefore.size());

        QVERIFY(Activate(window));
        Xdotool({"key", "Prior"});
        const WindowHandle dialog = WaitForWindow(windows_, kDialogCaption);
        QVERIFY(dialog != 0);
        QTRY_VERIFY(x11_.Viewable(dialog));
        QTRY_COMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{kEveryDesktop});
        QVERIFY(windows_.CloseAndWait(dialog, std::chrono::milliseconds(kClockStartTimeoutMs)));
        VerifyOnEveryDesktop(window);
        QVERIFY(clock.Running());
    }

    // A window manager that puts the clock on one desktop (here as a pager asks it)
    // is asked again for every desktop.
    void putOnOneDesktopComesBackToAll() {
        if (kWm == "i3") {
            QSKIP("i3 keeps a sticky window on every workspace when asked for one");
        }
        UserSession session;
        session.Plant("Baku", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Baku"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Baku", QPoint(100, 100));
        QVERIFY(window != 0);
        QTRY_COMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{kEveryDesktop});
        x11_.WatchPropertiesOf(window);
        x11_.SendToRoot(window, "_NET_WM_DESKTOP", {0, 2});
        // Put on the first desktop, then on all of them again.
        QTRY_VERIFY(x11_.PropertyChanges(window, "_NET_WM_DESKTOP") >= 2 &&
                    x11_.Items(window, "_NET_WM_DESKTOP") == QList<std::uint32_t>{kEveryDesktop});
        VerifyOnEveryDesktop(window);
    }

    // A dock at the top of the screen keeps the clock below it, also where the
    // window manager publishes no work area (i3): the screen less the dock's strut.
    void topDockKeepsTheClockBelowIt() {
        x11_test::ForeignWindow dock;
        dock.SetItems("_NET_WM_WINDOW_TYPE", "ATOM", {dock.Atom("_NET_WM_WINDOW_TYPE_DOCK")});
        dock.SetItems("_NET_WM_STRUT", "CARDINAL", {0, 0, 30, 0});
        dock.SetItems("_NET_WM_STRUT_PARTIAL", "CARDINAL",
                      {0, 0, 30, 0, 0, 0, 0, 0, 0, 1279, 0, 0});
        dock.Place(QRect(0, 0, 1280, 30));
        dock.Map();
        QTRY_VERIFY(x11_.Viewable(dock.Id()));
        if (!x11_.Items(x11_.Root(), "_NET_WORKAREA").isEmpty()) {
            QTRY_COMPARE(x11_.Items(x11_.Root(), "_NET_WORKAREA").value(1), 30u);
        }
        UserSession session;
        session.Plant("Accra", kOpaqueDisc + " Left=1500 Top=0");
        ClockProcess clock({"Accra"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Accra", QPoint(100, 30));
        QVERIFY(window != 0);
        QTRY_COMPARE(session.Setting("Accra", "Top").AsNumber(), 450);
    }

    // Showing the desktop leaves the clock on it where the window manager lets it,
    // and the desktop stays shown; hiding it again brings the clock back with its
    // place and states everywhere.
    void showingTheDesktop() {
        x11_test::ForeignWindow other;
        other.Map();
        QTRY_VERIFY(Shown(other.Id()));
        UserSession session;
        session.Plant("Riga", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Riga"}, session.Environment());
        const WindowHandle window = WindowAt(clock, "Riga", QPoint(100, 100));
        QVERIFY(window != 0);

        ShowDesktop(true);
        const ShownDesktop expected = WhileTheDesktopIsShown();
        if (expected == ShownDesktop::HidesNothing) {
            QTest::qWait(1000);
            QVERIFY(Shown(other.Id()));
        } else {
            QTRY_VERIFY(!Shown(other.Id()));
        }
        if (expected == ShownDesktop::HidesTheClock) {
            QTRY_VERIFY(!Shown(window));
        } else {
            QTRY_VERIFY(Shown(window));
            // And it stays: the window manager does not hide it a moment later.
            QTest::qWait(500);
            QVERIFY(Shown(window));
        }
        if (kWm != "i3" && kWm != "fluxbox") {
            QCOMPARE(x11_.Items(x11_.Root(), "_NET_SHOWING_DESKTOP"), QList<std::uint32_t>{1});
        }

        ShowDesktop(false);
        QTRY_VERIFY(Shown(other.Id()));
        // Openbox keeps the clock on a shown desktop as a splash window: until the
        // clock has handed it back and mapped it again as a normal one, what shows
        // is the splash, and it is about to go.
        QTRY_VERIFY(!Splash(window) && Shown(window));
        QTRY_COMPARE(WindowOrigin(window), QPoint(100, 100));
        VerifyDesktopStates(window);
        QVERIFY(clock.Running());
    }

  private:
    WindowHandle StartedWindow(ClockProcess& clock, const QString& name) {
        return clock.Started() ? WaitForWindow(windows_, Caption(name)) : 0;
    }

    // The clock's window once it stands at `origin`; 0 if it does not.
    WindowHandle WindowAt(ClockProcess& clock, const QString& name, QPoint origin) {
        const WindowHandle window = StartedWindow(clock, name);
        const bool placed =
            window != 0 && QTest::qWaitFor([&] { return WindowOrigin(window) == origin; });
        return placed ? window : 0;
    }

    // A click on the face of the clock at (100, 100) makes it the active window.
    bool Activate(WindowHandle window) {
        // Clicked again while it is not: a click that came before the window
        // manager had taken the window over is lost.
        return QTest::qWaitFor(
            [&] {
                Xdotool({"mousemove", "223", "223", "click", "1"});
                return QTest::qWaitFor([&] { return x11_.ActiveWindow() == window; }, 2000);
            },
            15000);
    }

    bool Supported(const char* name) {
        return x11_.Items(x11_.Root(), "_NET_SUPPORTED").contains(x11_.Atom(name));
    }

    // Mapped, and neither iconic nor hidden: some window managers keep the windows
    // they hide mapped for the compositor's sake.
    bool Shown(xcb_window_t window) {
        const QList<std::uint32_t> wmState = x11_.Items(window, "WM_STATE");
        return x11_.Viewable(window) && (wmState.isEmpty() || wmState[0] == 1) &&
               !x11_.Items(window, "_NET_WM_STATE").contains(x11_.Atom("_NET_WM_STATE_HIDDEN"));
    }

    bool Splash(WindowHandle window) {
        return x11_.Items(window, "_NET_WM_WINDOW_TYPE")
            .contains(x11_.Atom("_NET_WM_WINDOW_TYPE_SPLASH"));
    }

    void VerifyDesktopStates(WindowHandle window) {
        QTRY_VERIFY(
            x11_.Items(window, "_NET_WM_STATE").contains(x11_.Atom("_NET_WM_STATE_SKIP_TASKBAR")));
        QVERIFY(
            x11_.Items(window, "_NET_WM_STATE").contains(x11_.Atom("_NET_WM_STATE_SKIP_PAGER")));
        QCOMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{kEveryDesktop});
    }

    // Viewable on the second desktop as on the first.
    void VerifyOnEveryDesktop(WindowHandle window) {
        QTRY_COMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{kEveryDesktop});
        QVERIFY(SwitchDesktop(1));
        QTRY_VERIFY(Shown(window));
        QVERIFY(SwitchDesktop(0));
        QTRY_VERIFY(Shown(window));
    }

    bool SwitchDesktop(std::uint32_t desktop) {
        if (kWm == "i3") {
            // i3 makes a workspace when it is first asked for, by its own command.
            return QProcess::execute(
                       "i3-msg", {"-q", "workspace", "number", QString::number(desktop + 1)}) == 0;
        }
        x11_.SendToRoot(x11_.Root(), "_NET_CURRENT_DESKTOP", {desktop, 0});
        return QTest::qWaitFor([&] {
            return x11_.Items(x11_.Root(), "_NET_CURRENT_DESKTOP") == QList<std::uint32_t>{desktop};
        });
    }

    void ShowDesktop(bool show) {
        if (kWm == "fluxbox") {
            // Fluxbox leaves the pager's message unanswered; its own action iconifies
            // every window, and the next one brings them back.
            QProcess::execute("fluxbox-remote", {"ShowDesktop"});
        } else {
            x11_.ShowDesktop(show);
        }
    }

    X11ClockWindows windows_;
    x11_test::ForeignWindow x11_;
};

QTEST_GUILESS_MAIN(TestWindowManagers)
#include "test_window_managers.moc"
