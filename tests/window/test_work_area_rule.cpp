#include <QtTest>

#include "window/work_area_rule.h"

Q_DECLARE_METATYPE(ScreenRect)

namespace {
constexpr int kSide = 246;  // the default face
constexpr ScreenRect kWhole{0, 0, 1280, 1024};
}  // namespace

class TestWorkAreaRule : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void placeKeptInside_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<ScreenRect>("work");
        QTest::addColumn<int>("expectedLeft");
        QTest::addColumn<int>("expectedTop");
        QTest::newRow("inside") << 1500 << 1500 << kWhole << 1500 << 1500;
        QTest::newRow("half off the right edge")
            << (1280 - kSide / 2) * 15 << 1500 << kWhole << (1280 - kSide) * 15 << 1500;
        QTest::newRow("far off the bottom right")
            << 99999 << 99999 << kWhole << (1280 - kSide) * 15 << (1024 - kSide) * 15;
        QTest::newRow("left of the area") << -3000 << 1500 << kWhole << 0 << 1500;
        // Nothing limits the top of an area that starts at 0.
        QTest::newRow("above a top of 0") << 1500 << -1500 << kWhole << 1500 << -1500;
        QTest::newRow("under a top panel")
            << 1500 << 0 << ScreenRect{0, 30, 1280, 1024} << 1500 << 450;
        QTest::newRow("second monitor, off its left")
            << 15000 << 1500 << ScreenRect{1280, 0, 2560, 1024} << 19200 << 1500;
        // Wider and taller than the area: flush with its right edge and its top.
        QTest::newRow("larger than the area")
            << 0 << 0 << ScreenRect{100, 50, 300, 250} << (300 - kSide) * 15 << 750;
        // A top of 0 tests the bottom only: flush with the bottom.
        QTest::newRow("larger, area at the top")
            << 0 << 0 << ScreenRect{100, 0, 300, 200} << (300 - kSide) * 15 << (200 - kSide) * 15;
    }
    void placeKeptInside() {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(ScreenRect, work);
        QFETCH(int, expectedLeft);
        QFETCH(int, expectedTop);
        QCOMPARE(ApplyWorkAreaRule({left, top}, kSide, 15, 15, work),
                 (WindowPlace{expectedLeft, expectedTop}));
    }

    // The primary monitor's work area is the desktop's own as it is now; an
    // unknown monitor falls back to it.
    void workAreaOfTheMonitor_data() {
        QTest::addColumn<int>("monitorId");
        QTest::addColumn<ScreenRect>("work");
        const ScreenRect now{0, 30, 1280, 1024};
        QTest::newRow("primary") << 0 << now;
        QTest::newRow("second") << 1 << ScreenRect{1280, 0, 2560, 1000};
        QTest::newRow("unknown") << 2 << now;
        QTest::newRow("negative") << -1 << now;
    }
    void workAreaOfTheMonitor() {
        QFETCH(int, monitorId);
        QFETCH(ScreenRect, work);
        MonitorTable table;
        CollectMonitor(table, {kMonitorInfoSize, kWhole, kWhole, kMonitorPrimary});
        CollectMonitor(table, {kMonitorInfoSize, {1280, 0, 2560, 1024}, {1280, 0, 2560, 1000}, 0});
        QCOMPARE(WorkAreaOf(table, monitorId, ScreenRect{0, 30, 1280, 1024}), work);
    }
};

QTEST_APPLESS_MAIN(TestWorkAreaRule)
#include "test_work_area_rule.moc"
