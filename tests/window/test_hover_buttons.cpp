#include <QtTest>

#include "window/hover_buttons.h"

class TestHoverButtons : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void buttonUnderThePoint_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("inColumn");
        // The default face: FaceCenter 123, the column from x 225 to 246.
        QTest::newRow("face") << 120 << 120 << kHoverFace << false;
        QTest::newRow("column's left edge") << 225 << 30 << kHoverFace << false;
        QTest::newRow("close") << 226 << 30 << kHoverClose << true;
        QTest::newRow("row 21") << 235 << 21 << kHoverFace << false;
        QTest::newRow("row 42") << 235 << 42 << kHoverFace << true;
        QTest::newRow("settings") << 235 << 43 << kHoverSettings << true;
        QTest::newRow("row 63") << 235 << 63 << kHoverFace << true;
        QTest::newRow("move") << 235 << 83 << kHoverMove << true;
        QTest::newRow("below the column") << 235 << 84 << kHoverFace << false;
    }
    void buttonUnderThePoint() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, button);
        QFETCH(bool, inColumn);
        QCOMPARE(HoverButtonAt(x, y, 123), button);
        // The rows between buttons still belong to the column: the hover timer
        // keeps the button MouseMove found there.
        QCOMPARE(InButtonColumn(x, y, 246), inColumn);
    }
};

QTEST_APPLESS_MAIN(TestHoverButtons)
#include "test_hover_buttons.moc"
