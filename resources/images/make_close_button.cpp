// Draws the clock's button image: three columns of 21 pixels (normal, close
// highlighted, settings highlighted), each a strip of three 21 x 21 buttons
// from the top: close (a cross), settings (a wrench), move (3 x 3 dots).
// Every pixel of a strip is 90 % opaque except its four corners, which are
// transparent.
//
//   make_close_button OUTPUT.png
//
// The image is committed beside this program; run it again after a change here.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cstdio>

namespace {

constexpr int kTile = 21;
constexpr int kColumns = 3;
constexpr int kButtons = 3;
constexpr int kStripAlpha = 230;

const QColor kNavy(0x17, 0x27, 0x3D);
const QColor kTileEdge(0x2A, 0x3D, 0x58);
const QColor kGlyph(Qt::white);

enum class Look { Normal, CloseHighlight, SettingsHighlight };

void FillTile(QPainter& p, const QRect& tile, Look look) {
    if (look == Look::Normal) {
        p.fillRect(tile, kNavy);
        // A lighter rim keeps neighbouring tiles apart.
        p.setPen(QPen(kTileEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    if (look == Look::CloseHighlight) {
        gradient.setColorAt(0, QColor(0xD8, 0x22, 0x1E));
        gradient.setColorAt(1, QColor(0xF8, 0x96, 0x1E));
    } else {
        gradient.setColorAt(0, QColor(0x1C, 0x5A, 0xD8));
        gradient.setColorAt(1, QColor(0x26, 0xC6, 0xEE));
    }
    p.fillRect(tile, gradient);
}

void DrawCross(QPainter& p, const QPointF& c) {
    p.setPen(QPen(kGlyph, 2.2, Qt::SolidLine, Qt::RoundCap));
    const qreal d = 4.0;
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(d, -d), c + QPointF(-d, d));
}

void DrawWrench(QPainter& p, const QPointF& c) {
    // Drawn pointing up, then turned so that the jaws point to the top right.
    QPainterPath head;
    head.addEllipse(QPointF(0, -3.2), 4.1, 4.1);
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-1.55, -2.0, 3.1, 10.6), 1.55, 1.55);
    QPainterPath slot;
    slot.addRect(QRectF(-1.35, -8.0, 2.7, 5.4));
    const QPainterPath wrench = head.united(handle).subtracted(slot);

    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(turn.map(wrench));
}

void DrawDots(QPainter& p, const QPointF& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    for (int row = -1; row <= 1; ++row) {
        for (int col = -1; col <= 1; ++col) {
            p.drawEllipse(c + QPointF(col * 4.0, row * 4.0), 1.35, 1.35);
        }
    }
}

QImage DrawButtons() {
    QImage image(kColumns * kTile, kButtons * kTile, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int column = 0; column < kColumns; ++column) {
        for (int button = 0; button < kButtons; ++button) {
            const QRect tile(column * kTile, button * kTile, kTile, kTile);
            Look look = Look::Normal;
            if (column == 1 && button == 0) {
                look = Look::CloseHighlight;
            } else if (column == 2 && button == 1) {
                look = Look::SettingsHighlight;
            }
            FillTile(p, tile, look);
            const QPointF centre = QRectF(tile).center();
            switch (button) {
                case 0:
                    DrawCross(p, centre);
                    break;
                case 1:
                    DrawWrench(p, centre);
                    break;
                default:
                    DrawDots(p, centre);
                    break;
            }
        }
    }
    p.end();

    // Opaque drawing first, then one alpha for the whole strip, so that glyph
    // edges are as translucent as the tiles.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), kStripAlpha);
        }
    }
    const int bottom = kButtons * kTile - 1;
    for (int column = 0; column < kColumns; ++column) {
        const int left = column * kTile;
        const int right = left + kTile - 1;
        for (const QPoint corner :
             {QPoint(left, 0), QPoint(right, 0), QPoint(left, bottom), QPoint(right, bottom)}) {
            image.setPixel(corner, qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (!DrawButtons().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
