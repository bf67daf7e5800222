// Draws the program's emblem and the maker's logo.
//
// The emblem: two red clock hands at ten past ten on a black square with soft
// corners. It is written once as SVG, and as PNG at each size of the icon theme
// from the same numbers; the about box shows the 128-pixel one. The logo, 128 x 64:
// a red ring with a tail beside the maker's name.
//
//   make_icons APP_ID OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/hicolor/scalable/apps/APP_ID.svg,
// OUTPUT_FOLDER/hicolor/NxN/apps/APP_ID.png and OUTPUT_FOLDER/logo.png. The files
// are committed beside this program; run it again after a change here.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The emblem on a 128-unit canvas.
constexpr double kCanvas = 128;
constexpr double kMargin = 4;
constexpr double kCorner = 24;
constexpr double kHourLength = 31, kHourWidth = 12;
constexpr double kMinuteLength = 45, kMinuteWidth = 8.5;
constexpr double kHourAngle = 305;   // degrees clockwise from twelve: ten o'clock and a bit
constexpr double kMinuteAngle = 60;  // ten past
constexpr double kHubRadius = 9, kPinRadius = 3.2;
constexpr double kTickRadius = 4, kTickDistance = 47;
// Below this many pixels the hands would blur into the square: drawn bolder.
constexpr int kBoldBelow = 32;

const char* const kTop = "#2A2A2A";
const char* const kBottom = "#000000";
const char* const kHand = "#E3262B";
const char* const kTick = "#5A5A5A";

QPointF HandEnd(double angleDegrees, double length) {
    const double a = qDegreesToRadians(angleDegrees);
    return {kCanvas / 2 + length * std::sin(a), kCanvas / 2 - length * std::cos(a)};
}

void DrawEmblem(QPainter& p, int side) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / kCanvas, side / kCanvas);
    const double bold = side < kBoldBelow ? 1.5 : 1.0;

    const QRectF square(kMargin, kMargin, kCanvas - 2 * kMargin, kCanvas - 2 * kMargin);
    QLinearGradient shade(square.topLeft(), square.bottomLeft());
    shade.setColorAt(0, QColor(kTop));
    shade.setColorAt(1, QColor(kBottom));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(square, kCorner, kCorner);

    if (side >= kBoldBelow) {
        p.setBrush(QColor(kTick));
        for (int quarter = 0; quarter < 4; ++quarter) {
            p.drawEllipse(HandEnd(quarter * 90.0, kTickDistance), kTickRadius, kTickRadius);
        }
    }
    const QPointF centre(kCanvas / 2, kCanvas / 2);
    p.setPen(QPen(QColor(kHand), kHourWidth * bold, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, HandEnd(kHourAngle, kHourLength));
    p.setPen(QPen(QColor(kHand), kMinuteWidth * bold, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, HandEnd(kMinuteAngle, kMinuteLength));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kHand));
    p.drawEllipse(centre, kHubRadius * bold, kHubRadius * bold);
    p.setBrush(QColor(kBottom));
    p.drawEllipse(centre, kPinRadius, kPinRadius);
}

QString EmblemSvg() {
    auto n = [](double v) { return QString::number(v, 'f', 2); };
    const QPointF hour = HandEnd(kHourAngle, kHourLength);
    const QPointF minute = HandEnd(kMinuteAngle, kMinuteLength);
    const QString c = n(kCanvas / 2);
    QString svg;
    svg += QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
               "viewBox=\"0 0 128 128\">\n"
               "  <defs><linearGradient id=\"shade\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
               "<stop offset=\"0\" stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"%2\"/>"
               "</linearGradient></defs>\n")
               .arg(kTop, kBottom);
    svg += QStringLiteral(
               "  <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" "
               "fill=\"url(#shade)\"/>\n")
               .arg(n(kMargin), n(kCanvas - 2 * kMargin), n(kCorner));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QPointF tick = HandEnd(quarter * 90.0, kTickDistance);
        svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                   .arg(n(tick.x()), n(tick.y()), n(kTickRadius), kTick);
    }
    const QString line = QStringLiteral(
        "  <line x1=\"%1\" y1=\"%1\" x2=\"%2\" y2=\"%3\" stroke=\"%4\" stroke-width=\"%5\" "
        "stroke-linecap=\"round\"/>\n");
    svg += line.arg(c, n(hour.x()), n(hour.y()), kHand, n(kHourWidth));
    svg += line.arg(c, n(minute.x()), n(minute.y()), kHand, n(kMinuteWidth));
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%1\" r=\"%2\" fill=\"%3\"/>\n")
               .arg(c, n(kHubRadius), kHand);
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%1\" r=\"%2\" fill=\"%3\"/>\n")
               .arg(c, n(kPinRadius), kBottom);
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QImage DrawLogo() {
    QImage image(128, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring with a tail: a Q, and a dial seen from the side.
    p.setPen(QPen(QColor(kHand), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(22, 30), 13, 13);
    p.drawLine(QPointF(29, 38), QPointF(37, 47));

    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(21);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0x22, 0x22, 0x22));
    p.drawText(QRectF(44, 10, 84, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorv"));
    QFont soft(QStringLiteral("Liberation Sans"));
    soft.setPixelSize(12);
    soft.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
    p.setFont(soft);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(QRectF(45, 34, 83, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SOFT"));
    p.end();
    return image;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool WritePng(const QString& path, const QImage& image) {
    QDir().mkpath(path.section(u'/', 0, -2));
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s APP_ID OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString id = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]) + u'/';

    bool ok = Write(out + "hicolor/scalable/apps/" + id + ".svg", EmblemSvg().toUtf8());
    for (const int side : kSizes) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        DrawEmblem(p, side);
        p.end();
        ok = WritePng(out + QStringLiteral("hicolor/%1x%1/apps/").arg(side) + id + ".png", image) &&
             ok;
    }
    ok = WritePng(out + "logo.png", DrawLogo()) && ok;
    if (!ok) {
        std::fprintf(stderr, "cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
