#include <QImage>
#include <QRegion>
#include <QTest>

#include "face/alpha_region.h"
#include "face/button_resource.h"
#include "face/draw_clock.h"
#include "face/frame_pipeline.h"
#include "face/qpainter_face_graphics.h"
#include "face_test_settings.h"

namespace {

// What the clock window draws with.
struct Tools {
    Tools(const ClockSettings& s, qreal dpr)
        : settings(s),
          geometry(ComputeFaceGeometry(s)),
          graphics(QSize(FaceSide(geometry), FaceSide(geometry)), dpr) {
        CreateDrawingTools(graphics, settings, drawing);
        CreateGraphicFont(graphics, FaceFontName(), text);
        LoadButtonSprite(graphics, sprite);
        CreateFacePictures(graphics, geometry, drawing, pictures);
    }
    FaceResources Resources() const { return {drawing, text, sprite, &pictures}; }

    ClockSettings settings;
    FaceGeometry geometry;
    QPainterFaceGraphics graphics;
    DrawingTools drawing;
    FaceTextTools text;
    ButtonSprite sprite;
    FacePictures pictures;
};

// What an X server would hold after the changes of each frame: only the
// rectangles put, and the outline changed only by what was added and removed.
struct Server {
    void Take(const QImage& shown, const ShownChanges& changes) {
        if (changes.Whole || image.isNull()) {
            image = shown.copy();
            AlphaRegion region;
            region.Update(shown);
            outline = {};
            for (const ShapeRect& r : region.Rects()) {
                outline += QRect(r.x, r.y, r.width, r.height);
            }
            return;
        }
        for (const QRect& rect : changes.Puts) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    image.setPixel(x, y, shown.pixel(x, y));
                }
            }
        }
        for (const ShapeRect& r : changes.Added) {
            outline += QRect(r.x, r.y, r.width, r.height);
        }
        for (const ShapeRect& r : changes.Removed) {
            outline -= QRect(r.x, r.y, r.width, r.height);
        }
    }
    QImage image;
    QRegion outline;
};

QRegion OutlineOf(const QImage& image) {
    AlphaRegion region;
    region.Update(image);
    QRegion outline;
    for (const ShapeRect& r : region.Rects()) {
        outline += QRect(r.x, r.y, r.width, r.height);
    }
    return outline;
}

int WorstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int shift : {0, 8, 16, 24}) {
                worst = std::max(
                    worst, std::abs(int((p[x] >> shift) & 0xFF) - int((q[x] >> shift) & 0xFF)));
            }
        }
    }
    return worst;
}

OleDate At(int h, int m, int s) {
    return OleDate::FromParts(2024, 3, 5, h, m, s);
}

}  // namespace

Q_DECLARE_METATYPE(OleDate)

class TestFramePipeline : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Second after second, what the pipeline shows is what the full drawing path
    // draws, whether a frame came from stored changes or was drawn; and what it
    // says to send brings a server's copy and outline to the same.
    void showsWhatTheFullPathDraws_data() {
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<int>("dateFormat");
        QTest::addColumn<bool>("scale");
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("opaqueDisc");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<OleDate>("start");
        QTest::addColumn<int>("seconds");
        QTest::newRow("24h, an hour's end")
            << 1 << 0 << true << false << 48 << false << 1.0 << At(10, 58, 55) << 75;
        QTest::newRow("24h, midnight")
            << 1 << 1 << true << true << 48 << false << 1.0 << At(23, 59, 50) << 14;
        QTest::newRow("12h, noon, AM to PM")
            << 0 << 2 << true << false << 48 << false << 1.0 << At(11, 59, 52) << 12;
        QTest::newRow("12h, midnight, compositor")
            << 0 << 0 << true << true << 48 << true << 1.0 << At(23, 59, 55) << 8;
        QTest::newRow("no scale, opaque disc")
            << 1 << 0 << false << false << 48 << true << 1.0 << At(7, 29, 30) << 35;
        QTest::newRow("radius 128")
            << 1 << 2 << true << false << 128 << false << 1.0 << At(15, 59, 50) << 15;
        QTest::newRow("radius 128, 12h, compositor")
            << 0 << 1 << false << true << 128 << false << 1.0 << At(0, 0, 58) << 6;
        QTest::newRow("2x") << 1 << 0 << true << false << 48 << false << 2.0 << At(9, 14, 50) << 15;
    }
    void showsWhatTheFullPathDraws() {
        QFETCH(int, timeFormat);
        QFETCH(int, dateFormat);
        QFETCH(bool, scale);
        QFETCH(bool, compositor);
        QFETCH(int, radius);
        QFETCH(bool, opaqueDisc);
        QFETCH(qreal, dpr);
        QFETCH(OleDate, start);
        QFETCH(int, seconds);
        ClockSettings settings = DefaultFaceSettings();
        settings.TimeFormat = timeFormat;
        settings.DateFormat = dateFormat;
        settings.DisplayScale = scale ? 0 : 1;
        settings.ClockRadius = radius;
        if (opaqueDisc) {
            settings.BackgroundColor = Argb(0xFF202830u);
        }
        Tools clock(settings, dpr);
        Tools reference(settings, dpr);
        FramePipeline pipeline(clock.graphics, clock.geometry, clock.Resources(), compositor);
        Server server;
        ShownChanges changes;
        FrameModel shown;
        QImage expected;
        // The same run twice: the second time round the stored changes are used.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i <= seconds; ++i) {
                // Focus and buttons come and go on the way.
                const bool active = round == 1 && i % 9 >= 6;
                const int hover = round == 1 && i % 13 == 5 ? 0 : -1;
                const FrameInputs inputs{start.AddSeconds(i), QStringLiteral("Tuesday"), active,
                                         hover};
                const FrameModel next =
                    ComputeFrame(settings, QStringLiteral("Default"), inputs, shown);
                pipeline.Show(next, changes);
                server.Take(pipeline.Shown(), changes);
                shown = next;

                DrawFaceFrame(reference.graphics, reference.geometry, next, reference.Resources());
                ToShownImage(reference.graphics.Image(), compositor, expected);
                const int worst = WorstDifference(pipeline.Shown(), expected);
                QVERIFY2(worst <= 1, qPrintable(QStringLiteral("round %1, second %2 differs by %3")
                                                    .arg(round)
                                                    .arg(i)
                                                    .arg(worst)));
                QCOMPARE(server.image, pipeline.Shown());
                QCOMPARE(server.outline, OutlineOf(expected));
            }
        }
    }

    // The point of it: once minutes have run, their seconds come from stored
    // changes, and a clock's steady seconds draw almost nothing by the full path.
    // (The first two seconds of a minute move the minute ring and start the second
    // ring again; the sectors next to the minute ring's new end are new each minute.)
    void repeatedSecondsAreNotDrawn_data() {
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<int>("timeFormat");
        QTest::newRow("no compositor, 24h") << false << 1;
        QTest::newRow("compositor, 12h") << true << 0;
    }
    void repeatedSecondsAreNotDrawn() {
        QFETCH(bool, compositor);
        QFETCH(int, timeFormat);
        ClockSettings settings = DefaultFaceSettings();
        settings.TimeFormat = timeFormat;
        Tools clock(settings, 1.0);
        FramePipeline pipeline(clock.graphics, clock.geometry, clock.Resources(), compositor);
        ShownChanges changes;
        FrameModel shown;
        const OleDate start = At(14, 20, 0);
        std::uint64_t drawnBefore = 0;
        for (int i = 0; i < 8 * 60; ++i) {
            if (i == 7 * 60 + 2) {
                drawnBefore = pipeline.FramesDrawn();
            }
            const FrameInputs inputs{start.AddSeconds(i), QStringLiteral("Tuesday"), false, -1};
            shown = ComputeFrame(settings, QStringLiteral("Default"), inputs, shown);
            pipeline.Show(shown, changes);
        }
        // The eighth minute, from its third second.
        const std::uint64_t drawn = pipeline.FramesDrawn() - drawnBefore;
        QVERIFY2(drawn <= 3, qPrintable(QStringLiteral("%1 of 58 seconds drawn").arg(drawn)));
        QVERIFY(pipeline.Patches().Bytes() < std::size_t{1} << 20);
    }

    // Two digits that change as one group are one state of 32 bits: changes that
    // differ only in the second digit are kept apart.
    void groupChangesKeptApart() {
        FacePatchCache cache;
        const auto group = [](char16_t first, char16_t second) {
            return static_cast<std::int32_t>(first) | (static_cast<std::int32_t>(second) << 16);
        };
        const FaceTransition oneToTwo{FaceLayer::TimeCharacter, 0, group(u'0', u'1'),
                                      group(u'0', u'2')};
        const FaceTransition threeToFour{FaceLayer::TimeCharacter, 0, group(u'0', u'3'),
                                         group(u'0', u'4')};
        FacePatch first;
        first.Add(1, 1, 0, 0xFF000001u);
        FacePatch second;
        second.Add(2, 2, 0, 0xFF000002u);
        cache.Keep(oneToTwo, FaceDependencies{}, first);
        QVERIFY(cache.Find(threeToFour, FrameModel{}) == nullptr);
        cache.Keep(threeToFour, FaceDependencies{}, second);
        QCOMPARE(cache.Find(oneToTwo, FrameModel{})->Bounds(), QRect(1, 1, 1, 1));
        QCOMPARE(cache.Find(threeToFour, FrameModel{})->Bounds(), QRect(2, 2, 1, 1));
    }

    // The coming minute run through the pipeline ahead, a few frames at a time
    // while the clock goes on showing its own: the minute then comes from stored
    // changes but for the second that starts the second ring again, and what is
    // shown is what the full path draws.
    void preparedMinuteIsNotDrawn() {
        const ClockSettings settings = DefaultFaceSettings();
        Tools clock(settings, 1.0);
        Tools reference(settings, 1.0);
        FramePipeline pipeline(clock.graphics, clock.geometry, clock.Resources(), false);
        ShownChanges changes;
        const OleDate start = At(9, 41, 30);
        const auto frameAt = [&](int i, const FrameModel& previous) {
            const FrameInputs inputs{start.AddSeconds(i), QStringLiteral("Tuesday"), false, -1};
            return ComputeFrame(settings, QStringLiteral("Default"), inputs, previous);
        };
        FrameModel shown = frameAt(0, {});
        QCOMPARE(pipeline.Show(shown, changes), FramePipeline::Made::Whole);
        std::vector<FrameModel> ahead;
        FrameModel previous = shown;
        for (int i = 1; i <= 61; ++i) {
            previous = frameAt(i, previous);
            ahead.push_back(previous);
        }
        pipeline.BeginPreparing(ahead);
        int second = 0;
        int drawn = 0;
        QImage expected;
        while (second < 61) {
            const bool more = pipeline.PrepareSome(4);
            shown = frameAt(++second, shown);
            drawn += pipeline.Show(shown, changes) != FramePipeline::Made::FromStoredChanges;
            DrawFaceFrame(reference.graphics, reference.geometry, shown, reference.Resources());
            ToShownImage(reference.graphics.Image(), false, expected);
            QVERIFY2(WorstDifference(pipeline.Shown(), expected) <= 1,
                     qPrintable(QStringLiteral("second %1").arg(second)));
            if (!more) {
                break;
            }
        }
        for (++second; second <= 61; ++second) {
            shown = frameAt(second, shown);
            drawn += pipeline.Show(shown, changes) != FramePipeline::Made::FromStoredChanges;
        }
        // The first seconds come before their preparation; then only 09:42:01.
        QVERIFY2(drawn <= 4, qPrintable(QStringLiteral("%1 seconds drawn").arg(drawn)));
    }
};

QTEST_MAIN(TestFramePipeline)
#include "test_frame_pipeline.moc"
