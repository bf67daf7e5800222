// The settings dialog's tab strip on the offscreen platform: presses, hover and
// its pointer poll, selections set by the host, and its bar images.
#include <QCursor>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "config/tab_bar_images.h"
#include "config/xp_tab.h"

namespace {

// The centre of tab i's caption, drawn selected or not.
QPoint Caption(int i) {
    // Captions start at 81 * i + 2 and are 80 wide, which puts the centre at 81 * i + 42; for tab
    // 2 that is 204. Row 14 lies inside both the selected caption (from row 5) and the unselected
    // one (from row 6).
    return {81 * i + 42, 14};
}

// The pointer moved there, as a user moves it: the poll reads where it is.
void MoveTo(XPTab* tab, QPoint at) {
    // The cursor is placed before the move event is delivered, so a poll that runs while the event
    // is handled finds the same position.
    QCursor::setPos(tab->mapToGlobal(at));
    QTest::mouseMove(tab, at);
}

// The host owns the strip as its child widget and deletes it when the fixture goes out of scope.
// The strip's 385 by 465 size is what the frame and band numbers in the tests are worked out from.
struct ShownStrip {
    QWidget host;
    XPTab* tab = new XPTab(&host);
    ShownStrip() {
        host.resize(400, 480);
        tab->setGeometry(8, 10, 385, 465);
        // The count is the highest tab index, so 3 gives the four tabs 0 to 3.
        tab->SetTabCount(3);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
};

}  // namespace

class TestXpTab : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void laysOutFourTabs() {
        ShownStrip s;
        const TabStrip& strip = s.tab->Strip();
        QCOMPARE(strip.ShownTab(), 0);
        // The selected body is 2 pixels wider on each side than an unselected one and starts 2
        // rows higher: 0 to 84 against 2 to 82.
        QCOMPARE(strip.Bodies[0].Rect, (TabRect{0, 0, 84, 27}));
        QVERIFY(strip.Bodies[0].Selected);
        QVERIFY(strip.Captions[0].Selected);
        QCOMPARE(strip.Captions[0].Rect, (TabRect{2, 5, 80, 20}));
        for (int i = 1; i <= 3; ++i) {
            // Tabs repeat every 81 pixels but are 80 wide, which leaves one free column: tab 1
            // covers 83 to 162 and tab 2 starts at 164.
            QCOMPARE(strip.Bodies[i].Rect, (TabRect{81 * i + 2, 2, 80, 27}));
            QCOMPARE(strip.Captions[i].Rect, (TabRect{81 * i + 2, 6, 80, 20}));
            QVERIFY(!strip.Captions[i].Selected);
        }
        // The frame starts at row 22 and stops one pixel short of the control: 385 - 1 = 384 wide
        // and 465 - 1 - 22 = 442 high.
        QCOMPARE(strip.Frame, (TabRect{0, 22, 384, 442}));
        // Fix lies over the frame's top two rows, one pixel inside each edge of the selected body
        // (1 to 83 within 0 to 84).
        QCOMPARE(strip.Fix, (TabRect{1, 22, 82, 2}));
        QVERIFY(strip.FixVisible);
        QCOMPARE(strip.SelectionBar, (TabRect{0, 0, 84, 4}));
        QVERIFY(!strip.HoverBarVisible);
    }

    void presses_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("raised");  // -1: no MouseDown
        QTest::newRow("caption of another tab") << int(Qt::LeftButton) << Caption(2) << 2;
        QTest::newRow("right button") << int(Qt::RightButton) << Caption(1) << 1;
        QTest::newRow("middle button") << int(Qt::MiddleButton) << Caption(3) << 3;
        QTest::newRow("selected tab") << int(Qt::LeftButton) << Caption(0) << -1;
        // Row 3 is inside the body, which starts at row 2, but above the caption at row 6. Only
        // the caption takes presses.
        QTest::newRow("top 4 pixels of a body") << int(Qt::LeftButton) << QPoint(81 + 40, 3) << -1;
        // Row 23 is within the caption's rows 6 to 25 but also past the frame's top at 22, and
        // there the frame takes the press.
        QTest::newRow("caption under the frame")
            << int(Qt::LeftButton) << QPoint(81 + 40, 23) << -1;
        // The last tab's body ends before column 325, so 360 hits no tab.
        QTest::newRow("beside the tabs") << int(Qt::LeftButton) << QPoint(360, 12) << -1;
    }
    void presses() {
        QFETCH(int, button);
        QFETCH(QPoint, at);
        QFETCH(int, raised);
        ShownStrip s;
        QSignalSpy spy(s.tab, &XPTab::MouseDown);
        QTest::mouseClick(s.tab, static_cast<Qt::MouseButton>(button), {}, at);
        // The return also keeps -1 from being used as an index into Bodies below.
        if (raised < 0) {
            QCOMPARE(spy.count(), 0);
            QCOMPARE(s.tab->Strip().ShownTab(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<qint16>(), qint16(raised));
        QCOMPARE(s.tab->TabSelect(), raised);
        const TabStrip& strip = s.tab->Strip();
        QCOMPARE(strip.ShownTab(), raised);
        // For raised = 2 the body moves to 162, Fix to 163 and the selection bar to 162, while tab
        // 0 shrinks back to its unselected rectangle.
        QCOMPARE(strip.Bodies[raised].Rect, (TabRect{81 * raised, 0, 84, 27}));
        QCOMPARE(strip.Bodies[0].Rect, (TabRect{2, 2, 80, 27}));
        QVERIFY(!strip.Captions[0].Selected);
        QCOMPARE(strip.Fix.Left, 81 * raised + 1);
        QCOMPARE(strip.SelectionBar.Left, 81 * raised);
    }

    void hoverBarFollowsThePointer() {
        ShownStrip s;
        // The checks after each move read through this reference, so it has to show the strip's
        // current state and not a snapshot.
        const TabStrip& strip = s.tab->Strip();
        MoveTo(s.tab, Caption(2));
        QVERIFY(strip.HoverBarVisible);
        // The bar takes the left, top and width of the unselected body: 164, 2 and 80.
        QCOMPARE(strip.HoverBar, (TabRect{81 * 2 + 2, 2, 80, 3}));
        QCOMPARE(strip.HotTab(), 2);
        QVERIFY(s.tab->PollRunning());
        // Onto the selected tab: no bar and no poll, the tab still hot.
        MoveTo(s.tab, Caption(0));
        QVERIFY(!strip.HoverBarVisible);
        QCOMPARE(strip.HotTab(), 0);
        QVERIFY(!s.tab->PollRunning());
        MoveTo(s.tab, Caption(1));
        QVERIFY(strip.HoverBarVisible);
        // Over the control's own surface.
        MoveTo(s.tab, QPoint(300, 100));
        QVERIFY(!strip.HoverBarVisible);
        QCOMPARE(strip.HotTab(), -1);
        QVERIFY(!s.tab->PollRunning());
    }

    // The pointer leaves straight from a caption, with no move over the surface:
    // the next tick of the poll hides the bar once it is past the band.
    void pollHidesTheBarOutsideTheBand_data() {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("hidden");
        // Column 121 is inside tab 1. Row 30 still belongs to the band and row 31 does not.
        QTest::newRow("band's bottom row") << QPoint(121, 30) << false;
        QTest::newRow("below the band") << QPoint(121, 31) << true;
        QTest::newRow("above the control") << QPoint(121, -1) << true;
        // The right limit is inclusive too: 385 is one past the control's last column and still
        // keeps the bar, while 386 hides it.
        QTest::newRow("right edge") << QPoint(385, 10) << false;
        QTest::newRow("past the right edge") << QPoint(386, 10) << true;
        QTest::newRow("left of the control") << QPoint(-1, 10) << true;
    }
    void pollHidesTheBarOutsideTheBand() {
        QFETCH(QPoint, to);
        QFETCH(bool, hidden);
        ShownStrip s;
        MoveTo(s.tab, Caption(1));
        QVERIFY(s.tab->Strip().HoverBarVisible);
        // Only the cursor moves, without the move event MoveTo sends, and the tick is called
        // directly so the result does not depend on timer timing.
        QCursor::setPos(s.tab->mapToGlobal(to));
        s.tab->PollPointer();
        QCOMPARE(s.tab->Strip().HoverBarVisible, !hidden);
        QCOMPARE(s.tab->PollRunning(), !hidden);
        QCOMPARE(s.tab->Strip().HotTab(), hidden ? -1 : 1);
    }

    void pollRunsFromCreationUntilThePointerIsAway() {
        XPTab tab;
        tab.resize(385, 465);
        QVERIFY(tab.PollRunning());
        // The point is inside the control but well below row 30, so being over the control is not
        // enough to keep the poll running.
        QCursor::setPos(tab.mapToGlobal(QPoint(100, 200)));
        tab.PollPointer();
        QVERIFY(!tab.PollRunning());
    }

    void hostSelectionRaisesNothing() {
        ShownStrip s;
        QSignalSpy spy(s.tab, &XPTab::MouseDown);
        // Unlike a press, a selection from the host changes the drawing without emitting
        // MouseDown, so a host that selects from its own handler does not call itself again.
        s.tab->SetTabSelect(2);
        QCOMPARE(s.tab->Strip().ShownTab(), 2);
        QVERIFY(s.tab->Strip().Captions[2].Selected);
        QCOMPARE(spy.count(), 0);
        // A selection drawn again after a resize, from TabSelect.
        s.tab->resize(300, 400);
        QCOMPARE(s.tab->Strip().Bodies[2].Rect, (TabRect{162, 0, 84, 27}));
        QCOMPARE(s.tab->Strip().Frame, (TabRect{0, 22, 299, 377}));
        QVERIFY(s.tab->Strip().FixVisible);
        // Outside the tabs: none is drawn as selected.
        s.tab->SetTabSelect(5);
        for (const TabPiece& body : s.tab->Strip().Bodies) {
            QVERIFY(!body.Selected);
        }
        QCOMPARE(spy.count(), 0);
    }

    void barImages() {
        const TabBarImage hover = HoverBarImage();
        const TabBarImage selection = SelectionBarImage();
        QCOMPARE(hover.Width, 88);
        QCOMPARE(hover.Height, 3);
        QCOMPARE(int(hover.Pixels.size()), 88 * 3);
        QCOMPARE(selection.Height, 4);
        QCOMPARE(int(selection.Pixels.size()), 88 * 4);
        // Pixels are stored row by row: in the hover bar (87, 2) is 2 * 88 + 87 = 263, the last of
        // its 264 entries.
        const auto at = [](const TabBarImage& image, int x, int y) {
            return image.Pixels[static_cast<std::size_t>(y * image.Width + x)];
        };
        // The top row's end pixels are fully transparent, while the bottom row is opaque right up
        // to column 87.
        QCOMPARE(at(hover, 0, 0), 0u);
        QCOMPARE(at(hover, 1, 0), 0xFFE1C68Eu);
        QCOMPARE(at(hover, 84, 0), 0xFFE68B2Cu);
        QCOMPARE(at(hover, 85, 0), 0xFFE4973Cu);
        QCOMPARE(at(hover, 87, 0), 0u);
        QCOMPARE(at(hover, 87, 2), 0xFFDDA153u);
        // The same two colours appear at opposite ends in rows 1 and 3, so a picture flipped left
        // to right or upside down fails here.
        QCOMPARE(at(selection, 3, 1), 0xFF0462FCu);
        QCOMPARE(at(selection, 86, 1), 0xFF043AFCu);
        QCOMPARE(at(selection, 0, 3), 0xFF043AFCu);
        QCOMPARE(at(selection, 86, 3), 0xFF0462FCu);
    }
};

// Widgets need an application object, which this main creates before the tests run.
QTEST_MAIN(TestXpTab)
#include "test_xp_tab.moc"
