#include <QFile>
#include <QImage>
#include <QTest>
#include <cmath>

#include "face/button_resource.h"
#include "face/draw_clock.h"
#include "face/qpainter_face_graphics.h"
#include "face_test_settings.h"

namespace {

// One clock's drawing set-up, as the clock window makes it.
struct Face {
    explicit Face(const ClockSettings& s, qreal dpr = 1.0)
        : settings(s),
          geometry(ComputeFaceGeometry(s)),
          graphics(QSize(FaceSide(geometry), FaceSide(geometry)), dpr) {
        CreateDrawingTools(graphics, settings, tools);
        CreateGraphicFont(graphics, FaceFontName(), text);
        LoadButtonSprite(graphics, sprite);
        CreateFacePictures(graphics, geometry, tools, pictures);
    }

    const QImage& Draw(const OleDate& time, const QString& name = QStringLiteral("Office"),
                       bool active = false, int hover = -1) {
        FrameInputs inputs{time, QStringLiteral("Tuesday"), active, hover};
        frame = ComputeFrame(settings, name, inputs, frame);
        DrawFaceFrame(graphics, geometry, frame, {tools, text, sprite, &pictures});
        return graphics.Image();
    }

    // As the clock window draws: only the rows that differ from the last frame.
    const QImage& DrawDamaged(const FrameInputs& inputs, const QString& name) {
        const FrameModel next = ComputeFrame(settings, name, inputs, frame);
        const bool first = !drawnOnce;
        MeasureFaceTexts(graphics, text, geometry, next, first ? nullptr : &frame, textRows);
        const FaceDamage damage = first ? FaceDamage::Whole(FaceSide(geometry))
                                        : FrameDamage(geometry, frame, drawnRows, next, textRows);
        DrawFaceFrame(graphics, geometry, next, {tools, text, sprite, &pictures}, &damage,
                      &textRows);
        frame = next;
        drawnRows = textRows;
        drawnOnce = true;
        lastDamage = damage;
        return graphics.Image();
    }

    // The pixel at `radius` from the centre, `degrees` clockwise from twelve o'clock.
    QColor At(double radius, double degrees) const {
        const double a = degrees * M_PI / 180;
        const double c = geometry.FaceCenter;
        return PixelAt(c + radius * std::sin(a), c - radius * std::cos(a));
    }
    // The face's coordinates put pixel centres on whole numbers: pixel 40 spans
    // 39.5 to 40.5.
    QColor PixelAt(double x, double y) const {
        const QImage& image = graphics.Image();
        const qreal dpr = image.devicePixelRatio();
        return image.pixelColor(static_cast<int>(std::floor((x + 0.5) * dpr)),
                                static_cast<int>(std::floor((y + 0.5) * dpr)));
    }

    double SecondRadius() const {
        return settings.ClockRadius + settings.HourCircleWidth + settings.MinuteCircleWidth +
               settings.SecondCircleWidth / 2.0;
    }
    double MinuteRadius() const {
        return settings.ClockRadius + settings.HourCircleWidth + settings.MinuteCircleWidth / 2.0;
    }
    double HourRadius() const { return settings.ClockRadius + settings.HourCircleWidth / 2.0; }
    double OuterRadius() const {
        return settings.ClockRadius + settings.HourCircleWidth + settings.MinuteCircleWidth +
               settings.SecondCircleWidth;
    }

    ClockSettings settings;
    FaceGeometry geometry;
    QPainterFaceGraphics graphics;
    DrawingTools tools;
    FaceTextTools text;
    ButtonSprite sprite;
    FacePictures pictures;
    FrameModel frame;
    bool drawnOnce = false;
    FaceTextRows textRows;
    FaceTextRows drawnRows;
    FaceDamage lastDamage{0};
};

// The largest difference of any channel of any pixel.
int WorstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) {
                worst =
                    std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            }
        }
    }
    return worst;
}

QColor Rgb(std::int32_t argb) {
    return QColor::fromRgba(static_cast<QRgb>(argb));
}

OleDate At(int h, int m, int s) {
    return OleDate::FromParts(2024, 3, 5, h, m, s);
}

bool AllTransparent(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Colours a settings record can hold that draw nothing at all.
ClockSettings Invisible() {
    ClockSettings s = DefaultFaceSettings();
    for (std::int32_t* color :
         {&s.AM24HourCircleColor, &s.PMHourCircleColor, &s.MinuteCircleColor, &s.SecondCircleColor,
          &s.TimeFontColor, &s.DateFontColor, &s.ClockScaleColor, &s.BackgroundColor}) {
        *color = Argb(static_cast<std::uint32_t>(*color) & 0x00FFFFFFu);
    }
    return s;
}

// Within 2 of each channel: premultiplying and back loses a little.
bool Close(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

// The bounding box of the mostly covered pixels of a text colour inside `area`;
// `red` tells white (time) from green (name and date).
QRect Extent(const QImage& image, const QRect& area, bool red) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && (c.red() > 128) == red) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace

Q_DECLARE_METATYPE(OleDate)

class TestFaceDrawing : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void buttonImage() {
        QFile file(QString::fromLatin1(kButtonImageResource));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QImage image =
            QImage::fromData(file.readAll()).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(63, 63));
        for (int y = 0; y < 63; ++y) {
            for (int x = 0; x < 63; ++x) {
                const bool corner = (x % 21 == 0 || x % 21 == 20) && (y == 0 || y == 62);
                QCOMPARE(qAlpha(image.pixel(x, y)), corner ? 0 : 230);
            }
        }
    }

    void outsideTheDiscIsTransparent_data() {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void outsideTheDiscIsTransparent() {
        QFETCH(qreal, dpr);
        ClockSettings s = DefaultFaceSettings();
        Face face(s, dpr);
        const QImage& image = face.Draw(At(10, 10, 10), QStringLiteral("Office"), false, -1);
        QCOMPARE(image.size(), QSize(246, 246) * dpr);
        // The corners and the margin, all round.
        for (int degrees = 0; degrees < 360; degrees += 5) {
            QCOMPARE(face.At(face.OuterRadius() + 1.5, degrees).alpha(), 0);
        }
        for (const QPointF p : {QPointF(0, 0), QPointF(245, 0), QPointF(0, 245), QPointF(245, 245),
                                QPointF(10, 123), QPointF(235, 123)}) {
            QCOMPARE(face.PixelAt(p.x(), p.y()).alpha(), 0);
        }
        // The disc itself is opaque just inside its edge and at the centre.
        QCOMPARE(face.At(face.OuterRadius() - 1.5, 200).alpha(), 255);
        QCOMPARE(face.At(s.ClockRadius - 4, 180), QColor(Qt::black));
    }

    // Probes of the rings: which colour at a radius and an angle clockwise from twelve.
    void rings_data() {
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<OleDate>("time");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("drawn");
        const OleDate early = At(1, 1, 1);  // every ring a little past twelve
        // Starts at twelve and runs clockwise; flat ends stop at twelve.
        for (const char* ring : {"second", "minute"}) {
            QTest::addRow("%s: just after twelve", ring) << 1 << early << ring << 2.0 << true;
            QTest::addRow("%s: a few pixels before twelve", ring)
                << 1 << early << ring << -2.5 << false;
            QTest::addRow("%s: beyond the sweep", ring) << 1 << early << ring << 9.0 << false;
            QTest::addRow("%s: three o'clock is not reached", ring)
                << 1 << early << ring << 90.0 << false;
        }
        QTest::newRow("hour 24h: 1 h is 15 degrees") << 1 << early << "hour" << 12.0 << true;
        QTest::newRow("hour 24h: not 20 degrees") << 1 << early << "hour" << 20.0 << false;
        QTest::newRow("hour 24h: not before twelve") << 1 << early << "hour" << -4.0 << false;
        QTest::newRow("hour 12h: 1 h is 30 degrees") << 0 << early << "hour" << 27.0 << true;
        QTest::newRow("minute 20: three o'clock") << 1 << At(5, 20, 0) << "minute" << 90.0 << true;
        QTest::newRow("minute 20: not nine o'clock")
            << 1 << At(5, 20, 0) << "minute" << 270.0 << false;
        QTest::newRow("23:59:59 hour up to 345") << 1 << At(23, 59, 59) << "hour" << 340.0 << true;
        QTest::newRow("23:59:59 hour not 350") << 1 << At(23, 59, 59) << "hour" << 350.0 << false;
        QTest::newRow("23:59:59 second up to 354")
            << 1 << At(23, 59, 59) << "second" << 352.0 << true;
        QTest::newRow("23:59:59 second not 357")
            << 1 << At(23, 59, 59) << "second" << 357.0 << false;
    }
    void rings() {
        QFETCH(int, timeFormat);
        QFETCH(OleDate, time);
        QFETCH(QString, ring);
        QFETCH(double, degrees);
        QFETCH(bool, drawn);
        ClockSettings s = DefaultFaceSettings();
        s.TimeFormat = timeFormat;
        s.DisplayScale = 1;
        Face face(s);
        face.Draw(time);
        double radius = face.HourRadius();
        QColor color = Rgb(s.AM24HourCircleColor);
        if (ring == QLatin1String("second")) {
            radius = face.SecondRadius();
            color = Rgb(s.SecondCircleColor);
        } else if (ring == QLatin1String("minute")) {
            radius = face.MinuteRadius();
            color = Rgb(s.MinuteCircleColor);
        }
        QCOMPARE(face.At(radius, degrees), drawn ? color : QColor(Qt::black));
    }

    // At the start of a day or half-day every ring is full, in the right hour colour.
    void fullRings_data() {
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<OleDate>("time");
        QTest::addColumn<bool>("pm");
        QTest::newRow("24h midnight") << 1 << At(0, 0, 0) << false;
        QTest::newRow("12h midnight") << 0 << At(0, 0, 0) << false;
        QTest::newRow("12h noon") << 0 << At(12, 0, 0) << true;
    }
    void fullRings() {
        QFETCH(int, timeFormat);
        QFETCH(OleDate, time);
        QFETCH(bool, pm);
        ClockSettings s = DefaultFaceSettings();
        s.TimeFormat = timeFormat;
        s.DisplayScale = 1;
        Face face(s);
        face.Draw(time);
        const QColor hour = Rgb(pm ? s.PMHourCircleColor : s.AM24HourCircleColor);
        for (double degrees = -1; degrees < 360; degrees += 7.5) {
            QCOMPARE(face.At(face.SecondRadius(), degrees), Rgb(s.SecondCircleColor));
            QCOMPARE(face.At(face.MinuteRadius(), degrees), Rgb(s.MinuteCircleColor));
            QCOMPARE(face.At(face.HourRadius(), degrees), hour);
        }
    }

    void translucentBackground() {
        ClockSettings s = DefaultFaceSettings();
        s.BackgroundColor = Argb(0x80000000);
        s.DisplayScale = 1;
        Face face(s);
        face.Draw(At(0, 0, 0));
        QCOMPARE(face.At(s.ClockRadius - 4, 180).alpha(), 0x80);
        QCOMPARE(face.At(face.HourRadius(), 90), Rgb(s.AM24HourCircleColor));
        QCOMPARE(face.At(face.SecondRadius(), 200), Rgb(s.SecondCircleColor));
    }

    void colourWithoutAlphaDrawsNothing() {
        Face face(Invisible());
        const QImage& image = face.Draw(At(8, 20, 30));
        QVERIFY(AllTransparent(image, image.rect()));
    }

    void scale_data() {
        QTest::addColumn<int>("displayScale");
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("hourTickAt15");
        QTest::newRow("shown, 24 hour ticks") << 0 << 1 << true << true;
        QTest::newRow("shown, 12 hour ticks") << 0 << 0 << true << false;
        QTest::newRow("hidden") << 1 << 1 << false << false;
    }
    void scale() {
        QFETCH(int, displayScale);
        QFETCH(int, timeFormat);
        QFETCH(bool, shown);
        QFETCH(bool, hourTickAt15);
        ClockSettings s = Invisible();
        s.ClockScaleColor = Argb(0xFFFFFFFF);
        s.DisplayScale = displayScale;
        s.TimeFormat = timeFormat;
        Face face(s);
        const QImage& image = face.Draw(At(8, 20, 30));
        QCOMPARE(!AllTransparent(image, image.rect()), shown);
        if (!shown) {
            return;
        }
        // The four circles, at an angle where no tick lies (3 degrees).
        const double r = s.ClockRadius;
        const double h = s.HourCircleWidth;
        const double m = s.MinuteCircleWidth;
        for (double radius : {r, r + h, r + h + m, face.OuterRadius()}) {
            QVERIFY2(face.At(radius, 3).alpha() > 0, qPrintable(QString::number(radius)));
        }
        QVERIFY(face.At(r + h / 2, 1.5).alpha() == 0);
        // A minute tick at 30 degrees runs across minute and second rings only.
        QVERIFY(face.At(r + h + m / 2, 30).alpha() > 0);
        QVERIFY(face.At(r + h / 2, 36).alpha() == 0);
        // Hour ticks: 15 degrees past three o'clock exists only with 24 ticks.
        QCOMPARE(face.At(r + h / 2, 90 + 15).alpha() > 0, hourTickAt15);
        QVERIFY(face.At(r + h / 2, 90 + 30).alpha() > 0);
    }

    // A 1-pixel line at a whole coordinate covers one row (or column) of face
    // pixels at its full colour, and leaves its neighbours to the disc.
    void onePixelLinesCoverOnePixel_data() {
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("along");   // face pixel along the line
        QTest::addColumn<int>("across");  // face pixel the line covers
        // Defaults: centre 123, R 48, H = M = S = 18.
        QTest::newRow("9 o'clock tick, 1x") << 1.0 << true << 123 - 75 << 123;
        QTest::newRow("9 o'clock tick, 2x") << 2.0 << true << 123 - 75 << 123;
        QTest::newRow("12 o'clock tick, 1x") << 1.0 << false << 123 - 75 << 123;
        QTest::newRow("circle B at twelve, 1x") << 1.0 << true << 122 << 123 - 48;
        QTest::newRow("circle B at twelve, 2x") << 2.0 << true << 122 << 123 - 48;
        QTest::newRow("circle D at six, 1x") << 1.0 << true << 124 << 123 + 84;
        QTest::newRow("circle C at three, 2x") << 2.0 << false << 124 << 123 + 66;
    }
    void onePixelLinesCoverOnePixel() {
        QFETCH(qreal, dpr);
        QFETCH(bool, horizontal);
        QFETCH(int, along);
        QFETCH(int, across);
        ClockSettings s = Invisible();
        s.BackgroundColor = Argb(0xFF000000);
        s.ClockScaleColor = Argb(0xFFFFFFFF);
        s.DisplayScale = 0;
        Face face(s, dpr);
        const QImage& image = face.Draw(At(8, 20, 30));
        const int scale = static_cast<int>(dpr);
        // On the opaque black disc, a grey level tells how much of the line a pixel has.
        auto grey = [&](int devAlong, int devAcross) {
            const QColor c = horizontal ? image.pixelColor(devAlong, devAcross)
                                        : image.pixelColor(devAcross, devAlong);
            return c.alpha() == 255 ? c.green() : -1;
        };
        for (int k = 0; k < scale; ++k) {
            const int a = along * scale + k;
            for (int d = 0; d < scale; ++d) {
                QVERIFY2(grey(a, across * scale + d) >= 0xE0, "the line is not at full colour");
            }
            for (int next : {across * scale - 1, (across + 1) * scale}) {
                const int g = grey(a, next);
                QVERIFY2(g >= 0 && g <= 0x20, "the line spreads to a neighbouring pixel");
            }
        }
    }

    // The parts drawn ahead look as those the frame strokes itself, at any pixel ratio.
    void picturesMatchDirectDrawing_data() {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void picturesMatchDirectDrawing() {
        QFETCH(qreal, dpr);
        Face ahead(DefaultFaceSettings(), dpr);
        Face direct(DefaultFaceSettings(), dpr);
        DeleteFacePictures(direct.pictures);
        const QImage& a = ahead.Draw(At(8, 20, 30), QStringLiteral("Office"), true);
        const QImage& b = direct.Draw(At(8, 20, 30), QStringLiteral("Office"), true);
        QCOMPARE(a.size(), b.size());
        const int worst = WorstDifference(a, b);
        // Blending a translucent layer at once rounds a little differently.
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
    }

    // A text too wide for its box wraps and stays inside it.
    void longTextWrapsInsideItsBox() {
        QPainterFaceGraphics graphics(QSize(200, 200));
        FaceTextTools text;
        CreateGraphicFont(graphics, FaceFontName(), text);
        const auto brush = graphics.CreateSolidFill(0xFFFFFFFF);
        const FaceRectF box{50, 50, 60, 60};
        QVERIFY(DrawText(graphics, text, QStringLiteral("Wednesday Thursday"), box, brush.get(), 12,
                         FaceFontRegular));
        const QImage& image = graphics.Image();
        const QRect inside(50, 50, 60, 60);
        QRect drawn;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (qAlpha(image.pixel(x, y)) != 0) {
                    QVERIFY2(inside.contains(x, y),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    drawn |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY2(drawn.height() > 20, "two lines");
    }

    void focusRing_data() {
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }
    void focusRing() {
        QFETCH(bool, active);
        Face face(Invisible());
        const QImage& image = face.Draw(At(8, 20, 30), QStringLiteral("Office"), active);
        QCOMPARE(!AllTransparent(image, image.rect()), active);
        if (active) {
            // 2 pixels wide on the radius one pixel out of the disc.
            const QColor ring = face.At(face.OuterRadius() + 1, 30);
            QCOMPARE(ring.alpha(), 0xCC);
            QVERIFY(Close(ring, QColor(0x11, 0x11, 0xEE, 0xCC)));
            QCOMPARE(face.At(face.OuterRadius() + 3.5, 30).alpha(), 0);
            QCOMPARE(face.At(face.OuterRadius() - 2.5, 30).alpha(), 0);
        }
    }

    void buttons_data() {
        QTest::addColumn<int>("hover");
        QTest::addColumn<int>("column");
        QTest::newRow("away: none") << -1 << -1;
        QTest::newRow("on the window: normal") << 0 << 0;
        QTest::newRow("close") << 1 << 21;
        QTest::newRow("settings") << 2 << 42;
        QTest::newRow("move: normal") << 3 << 0;
    }
    void buttons() {
        QFETCH(int, hover);
        QFETCH(int, column);
        // Without the scale, whose outer circle lies half a pixel over the disc's edge.
        ClockSettings s = DefaultFaceSettings();
        s.DisplayScale = 1;
        Face face(s);
        const QImage& image = face.Draw(At(8, 20, 30), QStringLiteral("Office"), false, hover);
        const QRect strip(246 - 21, 21, 21, 63);
        // Nothing else is drawn in the right margin (the disc's edge runs through
        // the middle of column 225).
        QVERIFY(AllTransparent(image, QRect(226, 0, 20, 21)));
        QVERIFY(AllTransparent(image, QRect(226, 84, 20, 246 - 84)));
        if (column < 0) {
            QVERIFY(AllTransparent(image, strip));
            return;
        }
        QFile file(QString::fromLatin1(kButtonImageResource));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QImage sprite =
            QImage::fromData(file.readAll()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.copy(strip), sprite.copy(column, 0, 21, 63));
    }

    // Each text centred in its box: name in the upper half of the inner box,
    // time in the middle, date in the lower half.
    void textsAreCentred() {
        ClockSettings s = Invisible();
        s.TimeFontColor = Argb(0xFFFFFFFF);
        s.DateFontColor = Argb(0xFF00FF00);
        Face face(s);
        const QImage& image = face.Draw(At(8, 20, 30), QStringLiteral("Default"));
        const QRect inner(75, 75, 96, 96);
        const QRect time = Extent(image, inner, true);
        QVERIFY(!time.isEmpty());
        QVERIFY2(std::abs(time.center().x() - 123) <= 2,
                 qPrintable(QString::number(time.center().x())));
        QVERIFY(std::abs(time.center().y() - 123) <= 3);
        QVERIFY(time.height() >= 8 && time.width() >= 40);

        const QRect name = Extent(image, inner.adjusted(0, 0, 0, -48), false);
        const QRect date = Extent(image, inner.adjusted(0, 48, 0, 0), false);
        QVERIFY(!name.isEmpty() && !date.isEmpty());
        QVERIFY(std::abs(name.center().x() - 123) <= 2);
        QVERIFY(std::abs(name.center().y() - 99) <= 3);
        QVERIFY(std::abs(date.center().x() - 123) <= 2);
        QVERIFY(std::abs(date.center().y() - 147) <= 3);
    }

    // Chinese names are drawn with real glyphs: two names of the same length
    // look different (missing glyphs would all be the same box).
    void chineseNamesHaveGlyphs() {
        ClockSettings s = Invisible();
        s.DateFontColor = Argb(0xFFFFFFFF);
        QImage first;
        for (const QString& name : {QStringLiteral("北京"), QStringLiteral("上海")}) {
            Face face(s);
            const QImage image = face.Draw(At(8, 20, 30), name).copy(75, 75, 96, 48);
            QVERIFY(!AllTransparent(image, image.rect()));
            if (first.isNull()) {
                first = image;
            } else {
                QVERIFY(image != first);
            }
        }
    }

    // A clock draws only the rows that changed since its last frame; after any run
    // of frames its surface must be the frame drawn whole.
    void damagedFramesMatchWholeFrames_data() {
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<bool>("opaqueDisc");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<OleDate>("start");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("dateFormat");
        QTest::newRow("24h, a minute and a bit") << 1 << false << 1.0 << At(10, 58, 50) << 75 << 0;
        QTest::newRow("12h, midnight") << 0 << false << 1.0 << At(23, 59, 56) << 8 << 1;
        QTest::newRow("12h, noon, opaque disc") << 0 << true << 1.0 << At(11, 59, 57) << 6 << 2;
        QTest::newRow("24h, midnight, 2x") << 1 << true << 2.0 << At(23, 59, 57) << 6 << 0;
        QTest::newRow("24h, 2x, half past") << 1 << false << 2.0 << At(7, 29, 40) << 25 << 0;
        QTest::newRow("date format kept") << 1 << false << 1.0 << At(23, 59, 58) << 4 << 7;
    }
    void damagedFramesMatchWholeFrames() {
        QFETCH(int, timeFormat);
        QFETCH(bool, opaqueDisc);
        QFETCH(qreal, dpr);
        QFETCH(OleDate, start);
        QFETCH(int, seconds);
        QFETCH(int, dateFormat);
        ClockSettings settings = DefaultFaceSettings();
        settings.TimeFormat = timeFormat;
        settings.DateFormat = dateFormat;
        if (opaqueDisc) {
            settings.BackgroundColor = Argb(0xFF202830u);
        }
        Face damaged(settings, dpr);
        Face whole(settings, dpr);
        // Hover and focus come and go on the way.
        const int hovers[] = {-1, -1, 0, 1, 1, 2, -1, -1, -1, 3};
        bool smallDamageSeen = false;
        for (int i = 0; i <= seconds; ++i) {
            const FrameInputs inputs{start.AddSeconds(i), QStringLiteral("Tuesday"),
                                     (i / 7) % 2 == 1, hovers[i % 10]};
            const QString name =
                i < seconds / 2 ? QStringLiteral("Default") : QStringLiteral("办公室");
            const QImage& a = damaged.DrawDamaged(inputs, name);
            const QImage& b =
                whole.Draw(inputs.ZoneTime, name, inputs.WindowIsActive, inputs.HoverButton);
            // Rings are laid out on a grid of whole degrees, so the part of a ring
            // that did not change is the same as in a fresh drawing.
            const int worst = WorstDifference(a, b);
            QVERIFY2(worst <= 1,
                     qPrintable(QStringLiteral("frame %1 differs by %2").arg(i).arg(worst)));
            int rows = 0;
            for (const FaceRows& band : damaged.lastDamage.Bands()) {
                rows += band.Bottom - band.Top;
            }
            smallDamageSeen |= i > 0 && rows < FaceSide(damaged.geometry) / 2;
        }
        // The point of it: most seconds draw much less than the whole face.
        QVERIFY(smallDamageSeen);
    }

    // A copy of a shown frame keeps its pixels while the next frame is drawn.
    void shownFrameStaysIntact() {
        Face face(DefaultFaceSettings());
        const QImage shown = face.Draw(At(8, 20, 30));
        const QImage expected = shown.copy();
        face.Draw(At(9, 45, 0), QStringLiteral("Other"), true, 1);
        QCOMPARE(shown, expected);
        QVERIFY(face.graphics.Image() != expected);
    }
};

QTEST_MAIN(TestFaceDrawing)
#include "test_face_drawing.moc"
