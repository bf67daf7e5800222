/*
 * Checks that ComputeFaceGeometry turns a radius and three ring widths into the expected squares
 * and tick segments. Each data function fills a table that the test function of the same name
 * reads by column name, so a column has to be renamed in both. Squares are compared with literal
 * values, tick ends with a small tolerance.
 */
#include <QTest>

#include "face/face_geometry.h"
#include "face_test_settings.h"

// addColumn and QFETCH store table values by meta-type, so FaceRectF has to be declared as one.
Q_DECLARE_METATYPE(FaceRectF)

namespace {

ClockSettings Sizes(int r, int h, int m, int s, int timeFormat = 0) {
    ClockSettings settings = DefaultFaceSettings();
    settings.ClockRadius = r;
    settings.HourCircleWidth = h;
    settings.MinuteCircleWidth = m;
    settings.SecondCircleWidth = s;
    settings.TimeFormat = timeFormat;
    return settings;
}

// One value serves as left and top because the squares share a centre on the diagonal: leftTop +
// side / 2 is the face centre.
FaceRectF Sq(float leftTop, float side) {
    return {leftTop, leftTop, side, side};
}

// The tolerance is absolute, in pixels. A NaN compares false and so fails the check.
bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

}  // namespace

class TestFaceGeometry : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void squares_data() {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("faceCenter");
        QTest::addColumn<FaceRectF>("disc");
        QTest::addColumn<FaceRectF>("second");
        QTest::addColumn<FaceRectF>("minute");
        QTest::addColumn<FaceRectF>("hour");
        QTest::addColumn<FaceRectF>("scaleB");
        QTest::addColumn<FaceRectF>("scaleC");
        QTest::addColumn<FaceRectF>("scaleD");

        // The disc's radius is 48 + 18 + 18 + 18 = 102 and its margin 21, so the centre is 123 and
        // the side 204. A ring's square follows the middle of its band: the hour ring has radius
        // 48 + 9 = 57, hence left 123 - 57 = 66 and side 114. Scale circles B, C and D lie on the
        // band edges, at radii 48, 66 and 84.
        QTest::newRow("default sizes")
            << 48 << 18 << 18 << 18 << 123 << Sq(21, 204) << Sq(30, 186) << Sq(48, 150)
            << Sq(66, 114) << Sq(75, 96) << Sq(57, 132) << Sq(39, 168);
        // Odd widths put ring lines on half pixels, kept exactly.
        QTest::newRow("second width 19")
            << 48 << 18 << 18 << 19 << 124 << Sq(21, 206) << Sq(30.5f, 187) << Sq(49, 150)
            << Sq(67, 114) << Sq(76, 96) << Sq(58, 132) << Sq(40, 168);
        QTest::newRow("all odd") << 50 << 11 << 13 << 19 << 114 << Sq(21, 186) << Sq(30.5f, 167)
                                 << Sq(46.5f, 135) << Sq(58.5f, 111) << Sq(64, 100) << Sq(53, 122)
                                 << Sq(40, 148);
        QTest::newRow("largest") << 128 << 50 << 50 << 50 << 299 << Sq(21, 556) << Sq(46, 506)
                                 << Sq(96, 406) << Sq(146, 306) << Sq(171, 256) << Sq(121, 356)
                                 << Sq(71, 456);
    }
    void squares() {
        QFETCH(int, r);
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(int, s);
        const FaceGeometry g = ComputeFaceGeometry(Sizes(r, h, m, s));
        QTEST(g.FaceCenter, "faceCenter");
        QCOMPARE(g.InnerBoxWidth, 2 * r);
        QTEST(g.BackgroundDisc, "disc");
        QTEST(g.ScaleCircleA, "disc");
        QTEST(g.SecondRing, "second");
        QTEST(g.MinuteRing, "minute");
        QTEST(g.HourRing, "hour");
        QTEST(g.ScaleCircleB, "scaleB");
        QTEST(g.InnerBox, "scaleB");
        QTEST(g.ScaleCircleC, "scaleC");
        QTEST(g.ScaleCircleD, "scaleD");
        QFETCH(FaceRectF, disc);
        // One pixel outside the disc on each side: a disc of 204 at 21 gives a ring of 206 at 20,
        // still centred on 123.
        QCOMPARE(g.FocusRing, Sq(20, disc.width + 2));
    }

    // Ticks run across their rings, clockwise from three o'clock (y grows down).
    void ticks_data() {
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<int>("hourTickCount");
        QTest::addColumn<int>("hourTick");
        QTest::addColumn<float>("hourDx");  // direction of that tick
        QTest::addColumn<float>("hourDy");
        QTest::newRow("12-hour: tick 3 at six o'clock") << 0 << 12 << 3 << 0.0f << 1.0f;
        // With 24 ticks the step is 15 degrees, so tick 6 points where tick 3 of 12 does, at 90
        // degrees.
        QTest::newRow("24-hour: tick 6 at six o'clock") << 1 << 24 << 6 << 0.0f << 1.0f;
        QTest::newRow("24-hour: tick 18 at twelve") << 1 << 24 << 18 << 0.0f << -1.0f;
        QTest::newRow("12-hour: tick 0 at three o'clock") << 0 << 12 << 0 << 1.0f << 0.0f;
    }
    void ticks() {
        QFETCH(int, timeFormat);
        QFETCH(int, hourTick);
        QFETCH(float, hourDx);
        QFETCH(float, hourDy);
        const FaceGeometry g = ComputeFaceGeometry(Sizes(48, 18, 18, 18, timeFormat));
        QTEST(g.HourTickCount, "hourTickCount");
        const float c = 123;
        const FaceSegment& hour = g.HourTicks[hourTick];
        // A tick spans its band from radius 48 to 48 + 18 = 66; at six o'clock it runs from (123,
        // 171) to (123, 189).
        QVERIFY(Near(hour.x1, c + 48 * hourDx) && Near(hour.y1, c + 48 * hourDy));
        QVERIFY(Near(hour.x2, c + 66 * hourDx) && Near(hour.y2, c + 66 * hourDy));

        // Minute 15 at six o'clock, 45 at twelve; across minute and second rings.
        const FaceSegment& m15 = g.MinuteTicks[15];
        QVERIFY(Near(m15.x1, c) && Near(m15.y1, c + 66) && Near(m15.y2, c + 102));
        const FaceSegment& m45 = g.MinuteTicks[45];
        QVERIFY(Near(m45.x2, c) && Near(m45.y2, c - 102));
        // 30 degrees: a tick between the axes, to catch swapped sine and cosine.
        const FaceSegment& m5 = g.MinuteTicks[5];
        // The expected start is about (180.16, 156); with sine and cosine exchanged it would be
        // (156, 180.16).
        QVERIFY(Near(m5.x1, c + 66 * std::cos(3.1415926f / 6)));
        QVERIFY(Near(m5.y1, c + 66 * 0.5f));
    }
};

QTEST_APPLESS_MAIN(TestFaceGeometry)
#include "test_face_geometry.moc"
