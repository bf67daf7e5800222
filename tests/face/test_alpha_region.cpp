#include <QPainter>
#include <QtTest>
#include <vector>

#include "face/alpha_region.h"

namespace {

QImage Canvas(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    return image;
}

// A face as the clock draws it: a half-transparent disc under an opaque ring, and
// the column of three buttons in the top right margin.
QImage Face(int side, bool buttons) {
    QImage image = Canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double disc = side - 42;
    p.setBrush(QColor(0x20, 0x40, 0x60, 0x80));
    p.drawEllipse(QRectF(21, 21, disc, disc));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0x80, 0x00), 18));
    p.drawArc(QRectF(30, 30, disc - 18, disc - 18), 90 * 16, -200 * 16);
    if (buttons) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i) {
            p.drawRect(side - 21, 2 + 22 * i, 19, 19);
        }
    }
    return image;
}

}  // namespace

class TestAlphaRegion : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void coversExactlyThePixelsWithAlpha_data();
    void coversExactlyThePixelsWithAlpha();
    void reportsOnlyRealChanges();
    void rescansOnlyTheRowsDrawn();
};

void TestAlphaRegion::coversExactlyThePixelsWithAlpha_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("maxRects");  // -1: no bound

    QTest::newRow("transparent") << Canvas(40, 30) << 0;
    QImage opaque = Canvas(40, 30);
    opaque.fill(QColor(1, 2, 3));
    QTest::newRow("opaque is one rectangle") << opaque << 1;
    QImage rgb(17, 9, QImage::Format_RGB32);
    rgb.fill(Qt::black);
    QTest::newRow("no alpha channel") << rgb << 1;

    QImage columns = Canvas(50, 40);
    {
        QPainter p(&columns);
        p.fillRect(2, 5, 10, 30, Qt::red);
        p.fillRect(30, 5, 10, 30, Qt::red);
    }
    QTest::newRow("repeated runs merge") << columns << 2;

    // A run that ends while a neighbour goes on, runs that start at the same x
    // but end elsewhere, and a run that bridges two of the row above.
    QImage stairs = Canvas(20, 8);
    {
        QPainter p(&stairs);
        p.fillRect(0, 0, 5, 4, Qt::red);
        p.fillRect(8, 0, 5, 8, Qt::red);
        p.fillRect(0, 4, 7, 2, Qt::red);
        p.fillRect(0, 6, 20, 2, Qt::red);
    }
    QTest::newRow("runs start, end and join") << stairs << -1;

    QImage corners = Canvas(9, 7);
    for (const QPoint pt : {QPoint(0, 0), QPoint(8, 0), QPoint(0, 6), QPoint(8, 6)}) {
        corners.setPixel(pt, qRgba(0, 0, 0, 1));  // the faintest pixel still counts
    }
    QTest::newRow("edge pixels of alpha 1") << corners << 4;

    QImage checker = Canvas(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = (y % 2); x < 8; x += 2) {
            checker.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
    }
    QTest::newRow("checkerboard") << checker << 32;

    // Colour without alpha is transparent all the same.
    QImage straight = Canvas(6, 6, QImage::Format_ARGB32);
    straight.fill(qRgba(255, 255, 255, 0));
    straight.setPixel(3, 3, qRgba(255, 255, 255, 7));
    QTest::newRow("straight alpha, colour in transparent pixels") << straight << 1;

    QImage rgba = Canvas(12, 12, QImage::Format_RGBA8888);
    {
        QPainter p(&rgba);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::blue);
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 10, 10);
    }
    QTest::newRow("other pixel format") << rgba << -1;

    // The disc's 205 rows each have their own width; the buttons merge to three.
    QTest::newRow("face 246 with buttons") << Face(246, true) << 215;
    QTest::newRow("face 598") << Face(598, false) << -1;
}

void TestAlphaRegion::coversExactlyThePixelsWithAlpha() {
    QFETCH(QImage, image);
    QFETCH(int, maxRects);

    AlphaRegion region;
    region.Update(image);
    QCOMPARE(region.ImageSize(), image.size());

    std::vector<int> covered(static_cast<std::size_t>(image.width() * image.height()), 0);
    for (const ShapeRect& r : region.Rects()) {
        QVERIFY(r.width > 0 && r.height > 0);
        QVERIFY(r.x >= 0 && r.y >= 0);
        QVERIFY(r.x + r.width <= image.width() && r.y + r.height <= image.height());
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                ++covered[static_cast<std::size_t>(y * image.width() + x)];
            }
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int expected = qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
            const int got = covered[static_cast<std::size_t>(y * image.width() + x)];
            if (got != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 alpha %3 covered %4 times")
                                     .arg(x)
                                     .arg(y)
                                     .arg(qAlpha(image.pixel(x, y)))
                                     .arg(got)));
            }
        }
    }
    if (maxRects >= 0) {
        QVERIFY2(region.Rects().size() <= static_cast<std::size_t>(maxRects),
                 qPrintable(QString::number(region.Rects().size())));
    }
}

void TestAlphaRegion::reportsOnlyRealChanges() {
    const QImage plain = Face(246, false);
    const QImage hovered = Face(246, true);

    AlphaRegion region;
    QVERIFY(region.Update(plain));
    QVERIFY(!region.Update(plain));
    QVERIFY(region.Update(hovered));

    // Other colours, same outline: nothing to send again.
    QImage recoloured = hovered;
    {
        QPainter p(&recoloured);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(recoloured.rect(), Qt::green);
    }
    QVERIFY(!region.Update(recoloured));

    // One pixel appearing in the margin is a change.
    QImage speck = recoloured;
    speck.setPixel(3, 200, qRgba(0, 0, 0, 1));
    QVERIFY(region.Update(speck));
    QVERIFY(region.Update(plain));

    AlphaRegion other;
    other.Update(plain);
    QVERIFY(other == region);
    other.Update(hovered);
    QVERIFY(!(other == region));
}

// A frame that drew only some rows again rescans only those, and ends with the
// region a whole scan would give.
void TestAlphaRegion::rescansOnlyTheRowsDrawn() {
    const QImage plain = Face(246, false);
    const QImage hovered = Face(246, true);
    AlphaRegion whole;
    whole.Update(hovered);

    AlphaRegion region;
    region.Update(plain);
    // The buttons lie in rows 2 to 66.
    const FaceRows buttons[] = {{0, 70}, {200, 210}};
    QVERIFY(region.Update(hovered, buttons));
    QVERIFY(region == whole);
    QVERIFY(!region.Update(hovered, buttons));

    // Rows outside those given are taken as unchanged.
    const FaceRows elsewhere[] = {{100, 140}};
    QVERIFY(!region.Update(plain, elsewhere));
    QVERIFY(region == whole);
    QVERIFY(region.Update(plain, buttons));
    AlphaRegion plainWhole;
    plainWhole.Update(plain);
    QVERIFY(region == plainWhole);

    // Another size is scanned whole whatever the rows.
    const QImage larger = Face(300, true);
    AlphaRegion largerWhole;
    largerWhole.Update(larger);
    QVERIFY(region.Update(larger, elsewhere));
    QVERIFY(region == largerWhole);
}

QTEST_GUILESS_MAIN(TestAlphaRegion)
#include "test_alpha_region.moc"
