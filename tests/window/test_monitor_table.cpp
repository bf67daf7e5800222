#include <QtTest>
#include <vector>

#include "window/monitor_table.h"

Q_DECLARE_METATYPE(std::optional<std::int32_t>)

namespace {

MonitorInfo Monitor(ScreenRect monitor, ScreenRect work, std::int32_t flags = 0) {
    return {kMonitorInfoSize, monitor, work, flags};
}

// Two monitors side by side and one below the first; the first, primary, has
// a panel at its top.
const std::vector<MonitorInfo> kThree{
    Monitor({0, 0, 1280, 1024}, {0, 30, 1280, 1024}, kMonitorPrimary),
    Monitor({1280, 0, 2560, 1024}, {1280, 0, 2560, 1024}),
    Monitor({0, 1024, 1280, 2048}, {0, 1024, 1280, 2000}),
};

}  // namespace

class TestMonitorTable : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void tableHoldsAtMost128() {
        std::vector<MonitorInfo> many(130, Monitor({0, 0, 10, 10}, {0, 0, 10, 10}));
        many[0].Size = 0;  // the record size is the table's own
        many[127].Flags = kMonitorPrimary;
        MonitorTable table;
        for (const MonitorInfo& monitor : many) {
            QCOMPARE(CollectMonitor(table, monitor), 1);
        }
        QCOMPARE(table.Count, 128);
        QCOMPARE(table.Entries[0].Size, kMonitorInfoSize);
        QCOMPARE(table.Entries[127].Flags, kMonitorPrimary);
    }

    // A saved monitor that is gone puts the clock at the first monitor's
    // work-area corner (in twips) on monitor 0; one that is there changes nothing.
    void savedMonitorRepaired_data() {
        QTest::addColumn<int>("monitors");
        QTest::addColumn<int>("monitorId");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("expectedMonitor");
        QTest::newRow("2 of 2: gone") << 2 << 2 << 0 << 450 << 0;
        QTest::newRow("1 of 2: there") << 2 << 1 << 30000 << 6000 << 1;
        QTest::newRow("3 of 3: gone") << 3 << 3 << 0 << 450 << 0;
        QTest::newRow("no monitor at all") << 0 << 0 << 0 << 0 << 0;
    }
    void savedMonitorRepaired() {
        QFETCH(int, monitors);
        QFETCH(int, monitorId);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, expectedMonitor);
        ClockSettings settings;
        settings.Left = 30000;
        settings.Top = 6000;
        settings.MonitorID = monitorId;
        MonitorTable table;
        EnumerateMonitors(table, std::span(kThree).first(std::size_t(monitors)), settings, 15, 15);
        QCOMPARE(table.Count, monitors);
        QCOMPARE(settings.Left, left);
        QCOMPARE(settings.Top, top);
        QCOMPARE(settings.MonitorID, expectedMonitor);
    }

    // Monitors came or went: the clock keeps the monitor its centre is on, and
    // goes to the first monitor's corner when its own is gone.
    void clockKeptOnAMonitor_data() {
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("monitor");
        QTest::newRow("on the second") << QPoint(1500, 500) << false << 1;
        QTest::newRow("on the third") << QPoint(500, 1500) << false << 2;
        QTest::newRow("its monitor gone") << QPoint(2000, 1500) << true << 0;
    }
    void clockKeptOnAMonitor() {
        QFETCH(QPoint, centre);
        QFETCH(bool, moved);
        QFETCH(int, monitor);
        MonitorTable table;
        FillMonitorTable(table, kThree);
        ClockSettings settings;
        settings.Left = 22500;
        settings.Top = 21000;
        settings.MonitorID = 3;
        QCOMPARE(KeepOnAMonitor(table, settings, centre.x(), centre.y(), 15, 15), moved);
        QCOMPARE(settings.MonitorID, monitor);
        QCOMPARE(settings.Left, moved ? 0 : 22500);
        QCOMPARE(settings.Top, moved ? 450 : 21000);
    }

    // Edges included on all four sides; an edge two monitors share belongs to
    // the earlier entry.
    void monitorUnderAPoint_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<std::optional<std::int32_t>>("monitor");
        QTest::newRow("inside the first") << 640 << 500 << std::optional<std::int32_t>(0);
        QTest::newRow("top-left corner") << 0 << 0 << std::optional<std::int32_t>(0);
        QTest::newRow("shared vertical edge") << 1280 << 500 << std::optional<std::int32_t>(0);
        QTest::newRow("just right of it") << 1281 << 500 << std::optional<std::int32_t>(1);
        QTest::newRow("second's right edge") << 2560 << 1024 << std::optional<std::int32_t>(1);
        QTest::newRow("shared horizontal edge") << 100 << 1024 << std::optional<std::int32_t>(0);
        QTest::newRow("just below it") << 100 << 1025 << std::optional<std::int32_t>(2);
        QTest::newRow("beyond every monitor") << 2561 << 500 << std::optional<std::int32_t>();
        QTest::newRow("the gap below the second") << 2000 << 1500 << std::optional<std::int32_t>();
        QTest::newRow("above the top") << 100 << -1 << std::optional<std::int32_t>();
    }
    void monitorUnderAPoint() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(std::optional<std::int32_t>, monitor);
        MonitorTable table;
        FillMonitorTable(table, kThree);
        QCOMPARE(MonitorAt(table, x, y), monitor);
    }
};

QTEST_APPLESS_MAIN(TestMonitorTable)
#include "test_monitor_table.moc"
