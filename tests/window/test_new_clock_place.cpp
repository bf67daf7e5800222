#include <QtTest>

#include "window/new_clock_place.h"

Q_DECLARE_METATYPE(ScreenRect)

namespace {
constexpr int kSide = 246;                   // the default face
constexpr int kStep = kSide + kNewClockGap;  // one place to the next
constexpr ScreenRect kWhole{0, 0, 1280, 1024};
// The second monitor, right of the first.
constexpr ScreenRect kRight{1280, 0, 2560, 1024};

ScreenRect Face(int left, int top, int side = kSide) {
    return {left, top, left + side, top + side};
}
}  // namespace

using Rects = std::vector<ScreenRect>;
Q_DECLARE_METATYPE(Rects)

// Added clocks open beside the clock that adds them, on its monitor, each on a
// place of its own.
class TestNewClockPlace : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void placeBesideTheAdder_data() {
        QTest::addColumn<ScreenRect>("adder");
        QTest::addColumn<int>("side");
        QTest::addColumn<ScreenRect>("work");
        QTest::addColumn<Rects>("others");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        const ScreenRect corner = Face(0, 0);
        QTest::newRow("right of the adder") << corner << kSide << kWhole << Rects{} << kStep << 0;
        QTest::newRow("cascading past the taken ones")
            << corner << kSide << kWhole << Rects{Face(kStep, 0), Face(2 * kStep, 0)} << 3 * kStep
            << 0;
        // A row full up to the right edge: the next row, below the adder first.
        QTest::newRow("next row when the row is full")
            << corner << kSide << kWhole
            << Rects{Face(kStep, 0), Face(2 * kStep, 0), Face(3 * kStep, 0), Face(4 * kStep, 0)}
            << 0 << kStep;
        QTest::newRow("left when at the right edge")
            << Face(1280 - kSide, 400) << kSide << kWhole << Rects{} << 1280 - kSide - kStep << 400;
        // Not across the monitor's edge onto the next monitor.
        QTest::newRow("on the adder's monitor")
            << Face(2560 - kSide, 0) << kSide << kRight << Rects{} << 2560 - kSide - kStep << 0;
        // Under a top panel, the row above the adder would leave the work area.
        QTest::newRow("inside the work area")
            << Face(0, 30) << kSide << ScreenRect{0, 30, 1280, 1024}
            << Rects{Face(kStep, 30), Face(2 * kStep, 30), Face(3 * kStep, 30), Face(4 * kStep, 30)}
            << 0 << 30 + kStep;
        // A larger adder spaces the grid by its own size.
        QTest::newRow("larger adder")
            << Face(0, 0, 400) << kSide << kWhole << Rects{} << 400 + kNewClockGap << 0;
        // Some other clock stands where a place would be, off the grid.
        QTest::newRow("clock off the grid")
            << corner << kSide << kWhole << Rects{Face(kStep + 100, 100)} << 3 * kStep << 0;
        QTest::newRow("no work area known")
            << corner << kSide << ScreenRect{} << Rects{} << kStep << 0;
        // An adder without a face yet (its size unknown) still keeps its place.
        QTest::newRow("adder without a face")
            << ScreenRect{0, 0, 0, 0} << kSide << kWhole << Rects{} << kSide + kNewClockGap << 0;
        QTest::newRow("no free place: right of the adder, inside")
            << Face(1280 - kSide, 1024 - kSide) << kSide << ScreenRect{1000, 700, 1280, 1024}
            << Rects{} << 1280 - kSide << 1024 - kSide;
    }
    void placeBesideTheAdder() {
        QFETCH(ScreenRect, adder);
        QFETCH(int, side);
        QFETCH(ScreenRect, work);
        QFETCH(Rects, others);
        QFETCH(int, left);
        QFETCH(int, top);
        Rects taken{adder};
        taken.insert(taken.end(), others.begin(), others.end());
        QCOMPARE(NewClockPlace(adder, side, work, taken), (NewClockPlacement{left, top}));
    }
};

QTEST_GUILESS_MAIN(TestNewClockPlace)
#include "test_new_clock_place.moc"
