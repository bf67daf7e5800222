/*
 * Packs a small premultiplied image into several X11 pixel layouts and compares the result byte by
 * byte, then checks how many rows fit into one request and which layouts are refused. The image
 * has one marked row below a black one, and each layout gives its bits per pixel, row padding,
 * byte order and channel masks. Expected bytes are written out in memory order, so they hold on
 * machines of either byte order.
 */
#include <QImage>
#include <QtTest>
#include <bit>
#include <vector>

#include "platform/x11/pixel_layout.h"
#include "platform/x11/window_shape.h"

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(X11PixelLayout)
Q_DECLARE_METATYPE(Bytes)

namespace QTest {
// Lets a failed QCOMPARE print the bytes in hex. Qt Test frees the text with delete[], hence
// qstrdup.
template <>
char* toString(const Bytes& bytes) {
    QByteArray text;
    for (const std::uint8_t b : bytes) {
        text += QByteArray::number(b, 16).rightJustified(2, '0') + ' ';
    }
    return qstrdup(text.constData());
}
}  // namespace QTest

// The window's pixels as X servers want them, from the face's premultiplied rows.
class TestPixelLayout : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void packsIntoTheServersLayout_data() {
        QTest::addColumn<X11PixelLayout>("layout");
        QTest::addColumn<bool>("native");
        QTest::addColumn<Bytes>("expected");
        // A layout counts as native only when its byte order is also the machine's, so the flag
        // flips between the first two rows.
        const bool little = std::endian::native == std::endian::little;
        // Two pixels: premultiplied a 0x80 r 0x40 g 0x20 b 0x10, and opaque white.
        QTest::newRow("32-bit ARGB, low byte first")
            << X11PixelLayout{32, 32, false, 0xff0000, 0xff00, 0xff, 0xff000000} << little
            << Bytes{0x10, 0x20, 0x40, 0x80, 0xff, 0xff, 0xff, 0xff};
        QTest::newRow("32-bit ARGB, high byte first")
            << X11PixelLayout{32, 32, true, 0xff0000, 0xff00, 0xff, 0xff000000} << !little
            << Bytes{0x80, 0x40, 0x20, 0x10, 0xff, 0xff, 0xff, 0xff};
        QTest::newRow("24-bit depth in 32 bits, high byte first: no alpha")
            << X11PixelLayout{32, 32, true, 0xff0000, 0xff00, 0xff, 0} << !little
            << Bytes{0x00, 0x40, 0x20, 0x10, 0x00, 0xff, 0xff, 0xff};
        // The red mask now covers the lowest byte, so 0x40 comes first and 0x10 third.
        QTest::newRow("blue and red swapped")
            << X11PixelLayout{32, 32, false, 0xff, 0xff00, 0xff0000, 0} << false
            << Bytes{0x40, 0x20, 0x10, 0x00, 0xff, 0xff, 0xff, 0x00};
        // Two pixels take 2 * 3 = 6 bytes, and padding to 32 bits makes the row 8 bytes long.
        QTest::newRow("24 bits packed, rows padded to 32")
            << X11PixelLayout{24, 32, false, 0xff0000, 0xff00, 0xff, 0} << false
            << Bytes{0x10, 0x20, 0x40, 0xff, 0xff, 0xff, 0x00, 0x00};
        // Red 0x40 >> 3 = 8, green 0x20 >> 2 = 8 and blue 0x10 >> 3 = 2 give 8 << 11 | 8 << 5 | 2
        // = 0x4102, stored low byte first as 02 41.
        QTest::newRow("16 bits 565") << X11PixelLayout{16, 32, false, 0xf800, 0x07e0, 0x001f, 0}
                                     << false << Bytes{0x02, 0x41, 0xff, 0xff};
    }
    void packsIntoTheServersLayout() {
        QFETCH(X11PixelLayout, layout);
        QFETCH(bool, native);
        QFETCH(Bytes, expected);
        QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
        // Row 0 stays black, so packing the wrong row would show in the bytes.
        image.fill(Qt::black);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(1));
        row[0] = 0x80402010;
        row[1] = 0xffffffff;
        QVERIFY(layout.IsSupported());
        QCOMPARE(layout.IsNativeArgb32(), native);
        Bytes packed;
        PackRows(image, 1, 1, layout, packed);
        QCOMPARE(packed, expected);
        QCOMPARE(packed.size(), layout.BytesPerRow(2));
    }

    // A broken connection tells a maximum of 0: no rows, where the unsigned
    // difference once made a huge count that crashed the clock as its display went.
    void rowsPerPutRequest_data() {
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<int>("rows");
        QTest::newRow("broken connection") << 0 << 0;
        QTest::newRow("no room past the header") << 24 << 0;
        // Only 76 bytes remain past the 24-byte header, less than one row of 984, yet the count is
        // 1: with any room at all, at least one row is asked for.
        QTest::newRow("room for part of a row") << 100 << 1;
        // 2986 - 24 = 2962 bytes, and 2962 / 984 rounds down to 3.
        QTest::newRow("room for three rows and a bit") << 24 + 3 * 984 + 10 << 3;
        QTest::newRow("256 KiB") << 262144 << (262144 - 24) / 984;
    }
    void rowsPerPutRequest() {
        QFETCH(int, maxBytes);
        QFETCH(int, rows);
        QCOMPARE(ItemsPerRequest(static_cast<std::size_t>(maxBytes), 24, 984),
                 static_cast<std::size_t>(rows));
    }

    void unsupportedLayouts() {
        QVERIFY(!(X11PixelLayout{8, 32, false, 0, 0, 0, 0}.IsSupported()));  // colour map
        // The masks are filled in here, so it is the 4 bits per pixel that rule this one out.
        QVERIFY(!(X11PixelLayout{4, 8, false, 0x8, 0x4, 0x2, 0}.IsSupported()));
    }
};

QTEST_APPLESS_MAIN(TestPixelLayout)
#include "test_pixel_layout.moc"
