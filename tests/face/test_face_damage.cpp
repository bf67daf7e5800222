/*
 * Checks the arithmetic that limits a redraw to horizontal bands of the face, using half-open row
 * ranges and no painting. Ranges go into a `FaceDamage`, which sorts, clips and merges them.
 * `SectorRows` turns part of a ring into such a range, and `FrameDamage` compares two frame models
 * and their text rows to get the bands. The later checks build their expected bands with
 * `SectorRows`, so a fault there shows first in its own table of fixed numbers.
 */
#include <QTest>
#include <vector>

#include "face/face_damage.h"
#include "face_test_settings.h"

namespace {

using Bands = std::vector<FaceRows>;

Bands Of(const FaceDamage& damage) {
    return {damage.Bands().begin(), damage.Bands().end()};
}

// QCOMPARE frees this text with `delete[]`, so it has to come from `qstrdup`; a pointer into
// `text` would dangle on return.
char* Text(const Bands& bands) {
    QByteArray text;
    for (const FaceRows& band : bands) {
        text += "[" + QByteArray::number(band.Top) + "," + QByteArray::number(band.Bottom) + ") ";
    }
    return qstrdup(text.constData());
}

}  // namespace

namespace QTest {
template <>
char* toString(const Bands& bands) {
    return Text(bands);
}
}  // namespace QTest

// Needed for `Bands` as a test data column, and has to stand outside any namespace.
Q_DECLARE_METATYPE(Bands)

// Which rows a frame draws again: the bands, the sector rule, and the decisions
// from two frames' models.
class TestFaceDamage : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void bandsJoinAndStayFew_data() {
        QTest::addColumn<Bands>("added");
        QTest::addColumn<Bands>("expected");
        // Added lower band first: the result is ordered by row, not by call.
        QTest::newRow("apart") << Bands{{100, 110}, {10, 20}} << Bands{{10, 20}, {100, 110}};
        // The gap is 27 - 20 = 7 rows.
        QTest::newRow("closer than 8 rows join") << Bands{{10, 20}, {27, 30}} << Bands{{10, 30}};
        QTest::newRow("8 rows apart stay")
            << Bands{{10, 20}, {28, 30}} << Bands{{10, 20}, {28, 30}};
        QTest::newRow("cut to the surface")
            << Bands{{-5, 3}, {240, 300}} << Bands{{0, 3}, {240, 246}};
        QTest::newRow("empty ignored") << Bands{{50, 50}, {60, 40}} << Bands{};
        // The third range overlaps both earlier ones, so joining has to go on past the first
        // match.
        QTest::newRow("a joined band swallows the next")
            << Bands{{10, 20}, {40, 50}, {15, 45}} << Bands{{10, 50}};
        // The last gap is 139 - 130 = 9 rows, too wide for the distance rule; only the limit of
        // four bands joins them.
        QTest::newRow("five bands: the two nearest join")
            << Bands{{0, 10}, {40, 50}, {80, 90}, {120, 130}, {139, 150}}
            << Bands{{0, 10}, {40, 50}, {80, 90}, {120, 150}};
    }
    void bandsJoinAndStayFew() {
        QFETCH(Bands, added);
        QFETCH(Bands, expected);
        FaceDamage damage(246);
        for (const FaceRows& rows : added) {
            damage.Add(rows);
        }
        QCOMPARE(Of(damage), expected);
        QCOMPARE(damage.Empty(), expected.empty());
        for (const FaceRows& band : expected) {
            // `Bottom` is exclusive: the row before it still belongs to the band, while an empty
            // range meets nothing.
            QVERIFY(damage.Intersects({band.Bottom - 1, band.Bottom + 5}));
            QVERIFY(!damage.Intersects({band.Bottom, band.Bottom}));
        }
    }

    // The default second ring: centre 123, radii 102 and 84.
    void sectorRows_data() {
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("to");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        // Angles run clockwise from three o'clock, so twelve is 270. The top is 123 - 102 = 21,
        // less a margin of 2; the bottom is the inner edge at 276, 123 - 83.5 = 39.5, rounded up
        // to 40, plus 2.
        QTest::newRow("just after twelve") << 270.0f << 276.0f << 19 << 42;
        QTest::newRow("three o'clock") << 0.0f << 6.0f << 121 << 136;
        // The lowest point, 123 + 102 = 225, lies between the two ends; looking at the ends alone
        // would give 226 instead of 227.
        QTest::newRow("passing six o'clock") << 80.0f << 100.0f << 203 << 227;
        QTest::newRow("across three o'clock") << 350.0f << 370.0f << 103 << 143;
        QTest::newRow("whole ring") << 0.0f << 360.0f << 19 << 227;
    }
    void sectorRows() {
        QFETCH(float, from);
        QFETCH(float, to);
        QFETCH(int, top);
        QFETCH(int, bottom);
        const FaceGeometry g = ComputeFaceGeometry(DefaultFaceSettings());
        QCOMPARE(SectorRows(g.ScaleCircleA, g.ScaleCircleD, from, to), (FaceRows{top, bottom}));
    }

    void frameDecisions() {
        const ClockSettings settings = DefaultFaceSettings();
        const FaceGeometry g = ComputeFaceGeometry(settings);
        const int side = FaceSide(g);
        const FrameInputs at{OleDate::FromParts(2024, 3, 5, 10, 58, 50), QStringLiteral("Tuesday"),
                             false, -1};
        const FrameModel drawn = ComputeFrame(settings, QStringLiteral("Default"), at, {});
        const FaceTextRows rows{{89, 109}, {108, 138}, {137, 157}};

        QVERIFY(FrameDamage(g, drawn, rows, drawn, rows).Empty());

        FrameInputs later = at;
        later.ZoneTime = at.ZoneTime.AddSeconds(1);
        // Sweeps count from twelve, `SectorRows` from three: 300 + 270 - 360 = 210.
        const FrameModel next = ComputeFrame(settings, QStringLiteral("Default"), later, drawn);
        // 300 to 306 degrees of the second ring, and the time text.
        QCOMPARE(Of(FrameDamage(g, drawn, rows, next, rows)),
                 (Bands{SectorRows(g.ScaleCircleA, g.ScaleCircleD, 210, 216), {108, 138}}));

        // Text rows that moved count in both places.
        FaceTextRows moved = rows;
        // The old rows have to be cleared and the new ones filled; 23 rows lie between them, so
        // they stay two bands.
        moved.Date = {180, 200};
        FrameModel otherDate = drawn;
        otherDate.DateText = QStringLiteral("2024/03/06");
        QCOMPARE(Of(FrameDamage(g, drawn, rows, otherDate, moved)),
                 (Bands{{137, 157}, {180, 200}}));

        // A ring grown full differs from the one before only at its end, where the
        // cut at twelve goes; shrunk from full, everywhere past its new end.
        FrameModel full = drawn;
        // From 300 to 360 degrees, plus 270 for the start at twelve: 570 to 630.
        full.SecondSweep = 360;
        QCOMPARE(Of(FrameDamage(g, drawn, rows, full, rows)),
                 (Bands{SectorRows(g.ScaleCircleA, g.ScaleCircleD, 570, 630)}));
        FrameModel first = drawn;
        // The new end is 6 + 270 = 276, and the old ring beyond it has to go.
        first.SecondSweep = 6;
        QCOMPARE(Of(FrameDamage(g, full, rows, first, rows)),
                 (Bands{SectorRows(g.ScaleCircleA, g.ScaleCircleD, 276, 630)}));

        // What covers the face makes all of it.
        FrameInputs hovered = at;
        hovered.HoverButton = 1;
        FrameInputs active = at;
        active.WindowIsActive = true;
        FrameModel pm = drawn;
        // Only the pen differs; comparing sweeps and texts alone would find nothing to draw.
        pm.HourPen = HourPenChoice::PM;
        for (const FrameModel& other :
             {ComputeFrame(settings, QStringLiteral("Default"), hovered, drawn),
              ComputeFrame(settings, QStringLiteral("Default"), active, drawn), pm}) {
            QCOMPARE(Of(FrameDamage(g, drawn, rows, other, rows)), (Bands{{0, side}}));
        }
    }
};

// No application object is needed, as the text rows are given as numbers instead of being measured
// with a font.
QTEST_APPLESS_MAIN(TestFaceDamage)
#include "test_face_damage.moc"
