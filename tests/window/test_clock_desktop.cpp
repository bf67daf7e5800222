// The clock on a desktop as a user drives it: hover, click, keys and drags
// through xdotool, the window manager (openbox) moving and stacking it, and
// the settings store holding every change while the clock still runs.
#include <QtTest>

#include "support/user_session.h"
#include "window/clock_pointer.h"

using namespace clock_pointer;

class TestClockDesktop : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Whatever a test left, the next one starts with the desktop not shown: the
    // window manager would hide every new window of the tests that come after.
    void cleanup() {
        if (x11_.Items(x11_.Root(), "_NET_SHOWING_DESKTOP").value(0) == 1) {
            x11_.ShowDesktop(false);
            QTRY_COMPARE(x11_.Items(x11_.Root(), "_NET_SHOWING_DESKTOP"), QList<std::uint32_t>{0});
        }
    }
    void initTestCase() { QVERIFY(windows_.IsConnected()); }

    // The close button ends the clock with status 0, its place saved as the
    // work-area rule left it: below the screen's bottom edge comes back up.
    void closeButtonEndsAndSavesThePlace() {
        UserSession session;
        session.Plant("Oslo", kOpaqueDisc + " Left=1500 Top=99999");
        ClockProcess clock({"Oslo"}, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(windows_, Caption("Oslo"));
        QVERIFY(window != 0);
        QTRY_COMPARE(WindowOrigin(window), QPoint(100, 1024 - kSide));
        QVERIFY(ClickButton(x11_, window, kClose, [&] { return !clock.Running(); }));
        QVERIFY(clock.EndsWith(0));
        QCOMPARE(session.Setting("Oslo", "Left").AsNumber(), 1500);
        QCOMPARE(session.Setting("Oslo", "Top").AsNumber(), (1024 - kSide) * 15);
        QCOMPARE(session.Setting("Oslo", "Enable").AsNumber(), 1);
    }

    // Esc and PageDown toggle stacking and scale, each stored at once; the
    // window keeps its class and title across the toggles.
    void keysToggleAndAreStoredAtOnce() {
        UserSession session;
        session.Plant("Rome", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Rome"}, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(windows_, Caption("Rome"));
        QVERIFY(window != 0);
        const QPoint origin = WindowOrigin(window);
        // A click on the face makes the clock the active window, and moves nothing.
        Xdotool(
            {"mousemove", At(origin.x() + kFace.x()), At(origin.y() + kFace.y()), "click", "1"});
        QTRY_COMPARE(x11_.ActiveWindow(), window);
        const QByteArray wmClass = x11_.Property(window, "WM_CLASS");
        const xcb_atom_t above = x11_.Atom("_NET_WM_STATE_ABOVE");

        Xdotool({"key", "Escape"});
        QTRY_COMPARE(session.Setting("Rome", "AlwaysOnTop").AsNumber(), 1);
        QTRY_VERIFY(x11_.Items(window, "_NET_WM_STATE").contains(above));
        Xdotool({"key", "Escape"});
        QTRY_COMPARE(session.Setting("Rome", "AlwaysOnTop").AsNumber(), 0);
        QTRY_VERIFY(!x11_.Items(window, "_NET_WM_STATE").contains(above));
        QCOMPARE(windows_.FindWindow(kClockClass, Caption("Rome")), window);
        QCOMPARE(x11_.Property(window, "WM_CLASS"), wmClass);
        QVERIFY(
            x11_.Items(window, "_NET_WM_STATE").contains(x11_.Atom("_NET_WM_STATE_SKIP_TASKBAR")));

        Xdotool({"key", "Next"});
        QTRY_COMPARE(session.Setting("Rome", "DisplayScale").AsNumber(), 1);
        Xdotool({"key", "Next"});
        QTRY_COMPARE(session.Setting("Rome", "DisplayScale").AsNumber(), 0);
        QCOMPARE(WindowOrigin(window), origin);
        QVERIFY(clock.Running());
    }

    // Only the move button moves the clock; its new place is stored when the
    // button is released.
    void dragMovesByTheMoveButtonOnly() {
        UserSession session;
        session.Plant("Cairo", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Cairo"}, session.Environment());
        const WindowHandle window = WindowAt100(clock, "Cairo");
        QVERIFY(window != 0);

        // A drag on the face: nothing moves.
        Xdotool({"mousemove", "223", "223", "mousedown", "1", "mousemove", "523", "423",
                 "mousemove", "524", "424", "mouseup", "1"});

        // A drag of the move button to (600, 500).
        QVERIFY(DragMoveButton(x11_, window, QPoint(600, 500)));
        const QPoint expected = QPoint(600, 500) - kMove;
        QTRY_COMPARE(session.Setting("Cairo", "Left").AsNumber(), expected.x() * 15);
        QTRY_COMPARE(session.Setting("Cairo", "Top").AsNumber(), expected.y() * 15);
        QCOMPARE(session.Setting("Cairo", "MonitorID").AsNumber(), 0);
    }

    // A panel at the top of the screen (a dock with a strut) keeps the clock below it.
    void topPanelPushesTheClockBelowIt() {
        x11_test::ForeignWindow panel;
        panel.SetItems("_NET_WM_WINDOW_TYPE", "ATOM", {panel.Atom("_NET_WM_WINDOW_TYPE_DOCK")});
        panel.SetItems("_NET_WM_STRUT", "CARDINAL", {0, 0, 30, 0});
        panel.SetItems("_NET_WM_STRUT_PARTIAL", "CARDINAL",
                       {0, 0, 30, 0, 0, 0, 0, 0, 0, 1279, 0, 0});
        panel.Map();
        QTRY_COMPARE(x11_.Items(x11_.Root(), "_NET_WORKAREA").mid(0, 4),
                     (QList<std::uint32_t>{0, 30, 1280, 994}));

        UserSession session;
        session.Plant("Lima", kOpaqueDisc + " Left=1500 Top=0");
        ClockProcess clock({"Lima"}, session.Environment());
        QVERIFY(clock.Started());
        const WindowHandle window = WaitForWindow(windows_, Caption("Lima"));
        QVERIFY(window != 0);
        QTRY_COMPARE(WindowOrigin(window), QPoint(100, 30));
        QTRY_COMPARE(session.Setting("Lima", "Top").AsNumber(), 450);
        panel.Destroy();
        QTRY_COMPARE(x11_.Items(x11_.Root(), "_NET_WORKAREA").mid(0, 4),
                     (QList<std::uint32_t>{0, 0, 1280, 1024}));
    }

    // Showing the desktop, as a pager asks it, hides the other programs'
    // windows and leaves the clock viewable: out of the taskbar, on every
    // desktop, moved by its move button and taking its keys; the desktop stays
    // shown. Hiding it brings the others back.
    void showingTheDesktopLeavesTheClock() {
        x11_test::ForeignWindow other;
        other.Map();
        UserSession session;
        session.Plant("Kyiv", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Kyiv"}, session.Environment());
        const WindowHandle window = WindowAt100(clock, "Kyiv");
        QVERIFY(window != 0);
        QTRY_VERIFY(x11_.Viewable(other.Id()));

        x11_.ShowDesktop(true);
        QTRY_COMPARE(x11_.Items(x11_.Root(), "_NET_SHOWING_DESKTOP"), QList<std::uint32_t>{1});
        QTRY_VERIFY(!x11_.Viewable(other.Id()));
        QTRY_VERIFY(x11_.Viewable(window));
        const QList<std::uint32_t> states = x11_.Items(window, "_NET_WM_STATE");
        QVERIFY(states.contains(x11_.Atom("_NET_WM_STATE_SKIP_TASKBAR")));
        QVERIFY(states.contains(x11_.Atom("_NET_WM_STATE_SKIP_PAGER")));
        QCOMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{0xFFFFFFFFu});

        QVERIFY(DragMoveButton(x11_, window, QPoint(600, 500)));
        const QPoint moved = QPoint(600, 500) - kMove;
        QTRY_COMPARE(session.Setting("Kyiv", "Left").AsNumber(), moved.x() * 15);
        Xdotool({"mousemove", At(moved.x() + kFace.x()), At(moved.y() + kFace.y()), "click", "1"});
        QTRY_COMPARE(x11_.ActiveWindow(), window);
        Xdotool({"key", "Escape"});
        QTRY_COMPARE(session.Setting("Kyiv", "AlwaysOnTop").AsNumber(), 1);
        QTRY_VERIFY(x11_.Items(window, "_NET_WM_STATE").contains(x11_.Atom("_NET_WM_STATE_ABOVE")));
        QCOMPARE(x11_.Items(x11_.Root(), "_NET_SHOWING_DESKTOP"), QList<std::uint32_t>{1});
        QVERIFY(!x11_.Viewable(other.Id()));

        x11_.ShowDesktop(false);
        QTRY_VERIFY(x11_.Viewable(other.Id()));
        QVERIFY(clock.Running());
    }

    // Once the desktop was shown and hidden, the clock is an ordinary window
    // again, with its states and place, and below the window that was above it.
    void showingTheDesktopKeepsTheClockBelowOthers() {
        UserSession session;
        session.Plant("Riga", kOpaqueDisc + " Left=1500 Top=1500");
        ClockProcess clock({"Riga"}, session.Environment());
        const WindowHandle window = WindowAt100(clock, "Riga");
        QVERIFY(window != 0);
        x11_test::ForeignWindow other;
        other.Map();
        QTRY_VERIFY(x11_.Viewable(other.Id()));
        Xdotool({"windowactivate", "--sync", QString::number(other.Id())});
        const auto below = [&] {
            const QList<std::uint32_t> stacking =
                x11_.Items(x11_.Root(), "_NET_CLIENT_LIST_STACKING");
            return stacking.contains(window) && stacking.contains(other.Id()) &&
                   stacking.indexOf(window) < stacking.indexOf(other.Id());
        };
        QTRY_VERIFY(x11_.Viewable(other.Id()) && below());

        x11_.ShowDesktop(true);
        // Shown again over the desktop, the clock came on top.
        QTRY_VERIFY(!x11_.Viewable(other.Id()) && x11_.Viewable(window) && !below());
        x11_.ShowDesktop(false);
        // Managed as an ordinary window again: one that may be minimised. openbox
        // takes the window over again in its own time, seconds later under load.
        const xcb_atom_t minimize = x11_.Atom("_NET_WM_ACTION_MINIMIZE");
        QTRY_VERIFY_WITH_TIMEOUT(
            x11_.Viewable(other.Id()) && x11_.Viewable(window) && below() &&
                x11_.Items(window, "_NET_WM_ALLOWED_ACTIONS").contains(minimize),
            20000);
        const QList<std::uint32_t> states = x11_.Items(window, "_NET_WM_STATE");
        QVERIFY(states.contains(x11_.Atom("_NET_WM_STATE_SKIP_TASKBAR")));
        QVERIFY(states.contains(x11_.Atom("_NET_WM_STATE_SKIP_PAGER")));
        QCOMPARE(x11_.Items(window, "_NET_WM_DESKTOP"), QList<std::uint32_t>{0xFFFFFFFFu});
        QCOMPARE(WindowOrigin(window), QPoint(100, 100));
    }

  private:
    // The window of the clock `name`, once it stands at (100, 100); 0 if it does not.
    WindowHandle WindowAt100(ClockProcess& clock, const QString& name) {
        const WindowHandle window = clock.Started() ? WaitForWindow(windows_, Caption(name)) : 0;
        const bool placed = window != 0 && QTest::qWaitFor([&] {
                                return WindowOrigin(window) == QPoint(100, 100);
                            });
        return placed ? window : 0;
    }

    X11ClockWindows windows_;
    x11_test::ForeignWindow x11_;
};

QTEST_GUILESS_MAIN(TestClockDesktop)
#include "test_clock_desktop.moc"
