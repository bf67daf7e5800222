#include "face/qpainter_face_graphics.h"

#include <QBrush>
#include <QFont>
#include <QLoggingCategory>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

Q_LOGGING_CATEGORY(lcFace, "quorv.face", QtWarningMsg)

namespace {

class QtPen final : public FacePen {
  public:
    explicit QtPen(QPen pen) : pen(std::move(pen)) {}
    QPen pen;
};

class QtBrush final : public FaceBrush {
  public:
    explicit QtBrush(const QColor& color) : brush(color), textPen(brush, 0) {}
    QBrush brush;
    QPen textPen;  // QPainter fills glyphs with the pen
};

class QtFontFamily final : public FaceFontFamily {
  public:
    explicit QtFontFamily(QStringList families) : families(std::move(families)) {}
    QStringList families;
};

class QtFont final : public FaceFont {
  public:
    explicit QtFont(QFont font) : font(std::move(font)) {}
    QFont font;
};

// A run of pixels in one row that are not fully transparent.
struct PixelRun {
    // Native image pixels, not device-independent units; x is the first pixel of the run.
    int y;
    int x;
    int length;
};

// The runs stay empty for a decoded image; DrawImage takes its direct path only when there are
// some.
class QtImage final : public FaceImage {
  public:
    explicit QtImage(QImage image) : image(std::move(image)) {}
    int Width() const override { return image.width(); }
    int Height() const override { return image.height(); }
    QImage image;
    // For a picture of the surface: where it has pixels at all.
    std::vector<PixelRun> runs;
};

// Goes through each row from left to right, skipping zeros and then measuring what follows: a row
// of 0 0 A B 0 C gives a run of length 2 at x 2 and one of length 1 at x 5. The runs are ordered
// by row and never span two rows.
std::vector<PixelRun> RunsOf(const QImage& image) {
    std::vector<PixelRun> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && line[x] == 0) {
                ++x;
            }
            const int start = x;
            while (x < image.width() && line[x] != 0) {
                ++x;
            }
            if (x > start) {
                runs.push_back({y, start, x - start});
            }
        }
    }
    return runs;
}

// Premultiplied source-over, rounded as Qt rounds it.
QRgb Over(QRgb source, QRgb destination) {
    const uint inverse = 255 - qAlpha(source);
    // Two channels are scaled at once, each in its own 16-bit lane, and divided by 255 without a
    // division. For a destination byte of 200 under a source alpha of 128, the inverse is 127 and
    // the product 25400; adding 25400 >> 8 = 99 and 128 gives 25627, whose high byte is 100.
    uint rb = (destination & 0xFF00FF) * inverse;
    rb = ((rb + ((rb >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    uint ag = ((destination >> 8) & 0xFF00FF) * inverse;
    // No shift back here: the high byte of each lane already lies where alpha and green belong.
    ag = (ag + ((ag >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    // The plain addition cannot carry between channels as long as the source is premultiplied: its
    // channels are at most its alpha, and the scaled destination adds at most 255 minus that
    // alpha.
    return source + (rb | ag);
}

// Resources from another implementation cannot be drawn here.
template <typename Qt, typename Face>
const Qt* As(const Face& resource) {
    // The pointer form of the cast gives null on a mismatch instead of throwing, and callers test
    // for that. Within this template, Qt is the type parameter and not the namespace.
    return dynamic_cast<const Qt*>(&resource);
}

// Our angles turn clockwise on the screen, Qt's counter-clockwise, in 1/16 degree.
int QtAngle(float degrees) {
    // Rounded to the nearest step: 0.1 degrees becomes -1.6 and then -2, which is an eighth of a
    // degree.
    return static_cast<int>(std::lround(-degrees * 16.0f));
}

Qt::Alignment QtAlign(FaceTextAlign align, bool horizontal) {
    switch (align) {
        case FaceTextAlign::Centre:
            return horizontal ? Qt::AlignHCenter : Qt::AlignVCenter;
        case FaceTextAlign::Far:
            return horizontal ? Qt::AlignRight : Qt::AlignBottom;
        case FaceTextAlign::Near:
            break;
    }
    return horizontal ? Qt::AlignLeft : Qt::AlignTop;
}

QTextOption TextOption(const FaceStringFormat& format) {
    QTextOption option(QtAlign(format.align, true) | QtAlign(format.lineAlign, false));
    // Lines break between words where possible, and inside a word only when it is too wide for the
    // box by itself.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QRectF ToQt(const FaceRectF& r) {
    return {r.left, r.top, r.width, r.height};
}
QRectF ToQt(const FaceRect& r) {
    return {static_cast<qreal>(r.left), static_cast<qreal>(r.top), static_cast<qreal>(r.width),
            static_cast<qreal>(r.height)};
}

// The points of a circle of `radius` about `centre` from `from` to `to` degrees
// (clockwise on the screen), at both ends and at every whole degree between.
void ArcPoints(QPainterPath& path, const QPointF& centre, qreal radius, qreal from, qreal to,
               bool first) {
    constexpr qreal kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    const auto at = [&](qreal degrees) {
        const qreal a = degrees * kRadiansPerDegree;
        return QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    };
    const bool forward = to >= from;
    first ? path.moveTo(at(from)) : path.lineTo(at(from));
    qreal grid = forward ? std::floor(from) + 1 : std::ceil(from) - 1;
    while (forward ? grid < to : grid > to) {
        path.lineTo(at(grid));
        grid += forward ? 1 : -1;
    }
    path.lineTo(at(to));
}

}  // namespace

// The band between `outer` and `inner` radii from `start` over `sweep` degrees,
// as a filled outline; a full turn is two closed circles, on the same grid from
// the same start, so that it differs from the turn short of it only there.
void ArcBand(const QPointF& centre, qreal outer, qreal inner, qreal start, qreal sweep,
             QPainterPath& path) {
    path.clear();
    path.setFillRule(Qt::OddEvenFill);
    inner = std::max<qreal>(inner, 0);
    if (std::fabs(sweep) >= 360) {
        ArcPoints(path, centre, outer, start, start + 360, true);
        path.closeSubpath();
        if (inner > 0) {
            ArcPoints(path, centre, inner, start + 360, start, true);
            path.closeSubpath();
        }
        return;
    }
    const qreal end = start + sweep;
    ArcPoints(path, centre, outer, start, end, true);
    ArcPoints(path, centre, inner, end, start, false);
    path.closeSubpath();
}

// An empty size, a ratio that is not positive or a failed allocation leaves the image null and the
// painter inactive, and the drawing calls then return false. Sizes round to whole pixels: 101
// units at ratio 1.5 are 151.5, so 152 pixels.
QPainterFaceGraphics::QPainterFaceGraphics(QSize logicalSize, qreal devicePixelRatio) {
    if (logicalSize.isEmpty() || devicePixelRatio <= 0) {
        return;
    }
    const QSize pixels(static_cast<int>(std::lround(logicalSize.width() * devicePixelRatio)),
                       static_cast<int>(std::lround(logicalSize.height() * devicePixelRatio)));
    image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull()) {
        qCDebug(lcFace) << "no surface of" << pixels;
        return;
    }
    // With the ratio set on the image, the painter takes device-independent coordinates and scales
    // them to native pixels itself.
    image_.setDevicePixelRatio(devicePixelRatio);
    image_.fill(Qt::transparent);
    BeginPainting();
}

QPainterFaceGraphics::~QPainterFaceGraphics() {
    // Qt requires a paint device to outlive the painter active on it; ending here makes that
    // independent of the order in which the members are destroyed.
    if (painter_.isActive()) {
        painter_.end();
    }
}

// Starts painting for the constructor and restarts it for OwnPixels. QPainter::begin() resets the
// painter's state, so whatever must survive a restart has to be set here from members. Pens,
// brushes and fonts need not be, as the drawing methods set those they use.
bool QPainterFaceGraphics::BeginPainting() {
    if (!painter_.begin(&image_)) {
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setCompositionMode(mode_);
    ApplyClip();
    return true;
}

QStringList QPainterFaceGraphics::FamiliesFor(const QString& name) {
    // Qt tries the families in order, so the requested name must stay first.
    QStringList families{name};
    // Metric-compatible stand-ins where the family itself is not installed, then
    // CJK families for Chinese names and weekdays.
    if (name.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
        families << QStringLiteral("Liberation Sans");
    }
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("Droid Sans Fallback") << QStringLiteral("AR PL UMing CN");
    return families;
}

std::unique_ptr<FacePen> QPainterFaceGraphics::CreatePen(FaceArgb color, float width) {
    // Written as a negation so that NaN is refused along with negative widths. Zero passes, and Qt
    // draws such a pen one pixel wide at any scale.
    if (!(width >= 0)) {
        return nullptr;
    }
    QPen pen(QBrush(QColor::fromRgba(color)), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return std::make_unique<QtPen>(std::move(pen));
}

std::unique_ptr<FaceBrush> QPainterFaceGraphics::CreateSolidFill(FaceArgb color) {
    return std::make_unique<QtBrush>(QColor::fromRgba(color));
}

std::unique_ptr<FaceFontFamily> QPainterFaceGraphics::CreateFontFamily(const QString& name) {
    if (name.isEmpty()) {
        return nullptr;
    }
    return std::make_unique<QtFontFamily>(FamiliesFor(name));
}

std::unique_ptr<FaceFont> QPainterFaceGraphics::CreateFont(const FaceFontFamily& family,
                                                           float emSize, int style) {
    const QtFontFamily* f = As<QtFontFamily>(family);
    // Qt takes pixel sizes as whole numbers, so the size is rounded: 12.5 becomes 13, and anything
    // below 0.5 becomes 0 and is refused.
    const int pixels = static_cast<int>(std::lround(emSize));
    if (f == nullptr || pixels <= 0) {
        return nullptr;
    }
    QFont font;
    font.setFamilies(f->families);
    font.setPixelSize(pixels);
    font.setBold((style & FaceFontBold) != 0);
    font.setItalic((style & FaceFontItalic) != 0);
    font.setUnderline((style & FaceFontUnderline) != 0);
    font.setStrikeOut((style & FaceFontStrikeout) != 0);
    font.setStyleStrategy(QFont::PreferAntialias);
    return std::make_unique<QtFont>(std::move(font));
}

std::unique_ptr<FaceImage> QPainterFaceGraphics::DecodeImage(const QByteArray& bytes) {
    QImage decoded = QImage::fromData(bytes);
    if (decoded.isNull()) {
        qCDebug(lcFace) << "image of" << bytes.size() << "bytes cannot be decoded";
        return nullptr;
    }
    // Premultiplied like the surface, so drawing it is a plain blend; the copy
    // owns its pixels and does not refer to the encoded bytes.
    return std::make_unique<QtImage>(decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Takes a native pixel row. No rows at all means no clip, the same convention that Clear follows.
bool QPainterFaceGraphics::InClipRows(int y) const {
    if (clipRows_.empty()) {
        return true;
    }
    return std::any_of(clipRows_.begin(), clipRows_.end(),
                       [y](const FaceRows& band) { return y >= band.Top && y < band.Bottom; });
}

bool QPainterFaceGraphics::OwnPixels() {
    // On a shared image, scanLine() would detach by itself and move the image to a new buffer
    // while the painter went on drawing into the old one. Direct writers therefore call this
    // first, and must stop using the painter if it returns false.
    if (image_.isDetached()) {
        return true;
    }
    // Someone still holds the last frame: go on in a buffer of our own, so that
    // their copy keeps what it showed and the painter and we write the same pixels.
    painter_.end();
    return BeginPainting();
}

std::unique_ptr<FaceImage> QPainterFaceGraphics::RecordPicture(
    const std::function<void(FaceGraphics&)>& draw) {
    if (image_.isNull()) {
        return nullptr;
    }
    // The layer has the same size and ratio as this surface but starts transparent and without a
    // clip, so the picture is recorded whole even while only some rows of the surface are being
    // redrawn.
    QPainterFaceGraphics layer(image_.deviceIndependentSize().toSize(), image_.devicePixelRatio());
    if (!layer.IsValid()) {
        return nullptr;
    }
    draw(layer);
    // Painting has to end before the pixels are handed on, so that the picture holds the finished
    // image and nothing draws into it any more.
    layer.painter_.end();
    auto picture = std::make_unique<QtImage>(layer.image_);
    // The scan is paid for once here, so that each later DrawImage visits only the pixels that are
    // not empty.
    picture->runs = RunsOf(picture->image);
    return picture;
}

bool QPainterFaceGraphics::SetClipRows(std::span<const FaceRows> rows) {
    if (!painter_.isActive()) {
        return false;
    }
    // The bands are copied, so the caller's span need not outlive the call, and a painter restart
    // can set the same clip again. An empty span lifts the clip.
    clipBands_.assign(rows.begin(), rows.end());
    ApplyClip();
    return true;
}

void QPainterFaceGraphics::ApplyClip() {
    // The clip is whole rows of the surface, set without the grid offset.
    painter_.resetTransform();
    ApplyClipRows();
    // QPainter fixes a clip under the transform in force when it is set, so the offset added now
    // does not move it. As the transform was reset before, repeated calls do not add up offsets.
    painter_.translate(kPixelGridOffset, kPixelGridOffset);
}

void QPainterFaceGraphics::ApplyClipRows() {
    clipRows_.clear();
    if (clipBands_.empty()) {
        painter_.setClipRect(QRect(), Qt::NoClip);
        return;
    }
    // Rounded up so that a fractional width keeps its last column: 152 pixels at ratio 1.5 are
    // 101.33 units wide, and the clip is 102.
    const int width = static_cast<int>(std::ceil(image_.deviceIndependentSize().width()));
    const qreal ratio = image_.devicePixelRatio();
    auto bandRect = [width](const FaceRows& band) {
        return QRect(0, band.Top, width, band.Bottom - band.Top);
    };
    for (const FaceRows& band : clipBands_) {
        // The painter is clipped in device-independent rows, while Clear and DrawImage compare
        // against native ones, so both forms are derived from the same bands.
        clipRows_.push_back(DeviceRows(band, ratio));
    }
    if (clipBands_.size() == 1) {
        painter_.setClipRect(bandRect(clipBands_.front()));
        return;
    }
    QRegion region;
    for (const FaceRows& band : clipBands_) {
        region += bandRect(band);
    }
    painter_.setClipRegion(region);
}

bool QPainterFaceGraphics::Clear(FaceArgb color) {
    if (!painter_.isActive()) {
        return false;
    }
    if (!OwnPixels()) {
        return false;
    }
    // Whole rows of one premultiplied value, written straight into the pixels the
    // painter draws on: a fill through the painter's clip costs several times more.
    const QRgb value = qPremultiply(color);
    const FaceRows all{0, image_.height()};
    // Taken only after OwnPixels(), since a restart there rebuilds clipRows_ and an earlier span
    // could refer to its old contents.
    const std::span<const FaceRows> rows = clipRows_.empty() ? std::span<const FaceRows>(&all, 1)
                                                             : std::span<const FaceRows>(clipRows_);
    for (const FaceRows& band : rows) {
        // Bands may reach beyond the image; clamping keeps scanLine() within its rows.
        for (int y = std::max(band.Top, 0); y < std::min(band.Bottom, image_.height()); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(line, line + image_.width(), value);
        }
    }
    return true;
}

bool QPainterFaceGraphics::SetCompositingSourceOver() {
    if (!painter_.isActive()) {
        return false;
    }
    // Remembered because a painter restart sets it again and DrawImage's direct path depends on
    // it.
    mode_ = QPainter::CompositionMode_SourceOver;
    painter_.setCompositionMode(mode_);
    return true;
}

bool QPainterFaceGraphics::FillEllipse(const FaceBrush& brush, const FaceRectF& box) {
    const QtBrush* b = As<QtBrush>(brush);
    if (b == nullptr || !painter_.isActive()) {
        return false;
    }
    // Without this, the pen left by an earlier stroke or text would outline the ellipse.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(b->brush);
    painter_.drawEllipse(ToQt(box));
    return true;
}

bool QPainterFaceGraphics::StrokeArc(const FacePen& pen, const QRectF& box, float startAngle,
                                     float sweepAngle) {
    const QtPen* p = As<QtPen>(pen);
    if (p == nullptr || !painter_.isActive()) {
        return false;
    }
    painter_.setPen(p->pen);
    painter_.setBrush(Qt::NoBrush);
    if (std::fabs(sweepAngle) >= 360.0f) {
        // A closed stroke: the two flat ends of an arc would leave a seam.
        painter_.drawEllipse(box);
    } else {
        // Both signs turn together: a start of -90 and a sweep of 90 become 1440 and -1440, which
        // Qt draws clockwise from twelve to three o'clock.
        painter_.drawArc(box, QtAngle(startAngle), QtAngle(sweepAngle));
    }
    return true;
}

bool QPainterFaceGraphics::DrawArc(const FacePen& pen, const FaceRectF& box, float startAngle,
                                   float sweepAngle) {
    const QtPen* p = As<QtPen>(pen);
    if (p == nullptr || !painter_.isActive()) {
        return false;
    }
    if (box.width != box.height || p->pen.widthF() <= 0) {
        return StrokeArc(pen, ToQt(box), startAngle, sweepAngle);
    }
    // A ring's arc is filled as its own band, with corners on a grid of whole
    // degrees: two sweeps then share every edge but those near the newer end, so
    // a frame that grows a ring changes only the pixels of the step it adds.
    // (QPainter's arcs are curves fitted to the whole sweep, and shift a little
    // along all of it.)
    const qreal r = box.width / 2.0;
    const QPointF centre(box.left + r, box.top + r);
    ArcBand(centre, r + p->pen.widthF() / 2, r - p->pen.widthF() / 2, startAngle, sweepAngle,
            band_);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(p->pen.brush());
    painter_.drawPath(band_);
    return true;
}

bool QPainterFaceGraphics::DrawArc(const FacePen& pen, const FaceRect& box, float startAngle,
                                   float sweepAngle) {
    return StrokeArc(pen, ToQt(box), startAngle, sweepAngle);
}

bool QPainterFaceGraphics::DrawLines(const FacePen& pen, std::span<const FaceSegment> lines) {
    const QtPen* p = As<QtPen>(pen);
    if (p == nullptr || !painter_.isActive()) {
        return false;
    }
    painter_.setPen(p->pen);
    // In chunks on the stack: nothing allocated per frame.
    std::array<QLineF, 32> chunk;
    while (!lines.empty()) {
        // Seventy segments go out as 32, 32 and 6; an empty span draws nothing and still counts as
        // success.
        const std::size_t n = std::min(lines.size(), chunk.size());
        for (std::size_t i = 0; i < n; ++i) {
            chunk[i] = QLineF(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
        }
        painter_.drawLines(chunk.data(), static_cast<int>(n));
        lines = lines.subspan(n);
    }
    return true;
}

bool QPainterFaceGraphics::DrawString(const QString& text, const FaceFont& font,
                                      const FaceRectF& box, const FaceStringFormat& format,
                                      const FaceBrush& brush) {
    const QtFont* f = As<QtFont>(font);
    const QtBrush* b = As<QtBrush>(brush);
    if (f == nullptr || b == nullptr || !painter_.isActive()) {
        return false;
    }
    painter_.setFont(f->font);
    painter_.setPen(b->textPen);
    // Qt clips a text that does not fit to its box by itself.
    painter_.drawText(ToQt(box), text, TextOption(format));
    return true;
}

bool QPainterFaceGraphics::MeasureString(const QString& text, const FaceFont& font,
                                         const FaceRectF& box, const FaceStringFormat& format,
                                         FaceRectF& laidOut) {
    const QtFont* f = As<QtFont>(font);
    if (f == nullptr || !painter_.isActive()) {
        return false;
    }
    const QRectF rect = ToQt(box);
    painter_.setFont(f->font);
    const QRectF lines = painter_.boundingRect(rect, text, TextOption(format)) & rect;
    // Where the glyphs land: the text is drawn on the grid offset too.
    const QRectF drawn = lines.translated(kPixelGridOffset, kPixelGridOffset);
    laidOut = {static_cast<float>(drawn.left()), static_cast<float>(drawn.top()),
               static_cast<float>(drawn.width()), static_cast<float>(drawn.height())};
    return true;
}

bool QPainterFaceGraphics::DrawImage(const FaceImage& image, const FaceRectF& destination,
                                     const FaceRect& source) {
    const QtImage* i = As<QtImage>(image);
    if (i == nullptr || !painter_.isActive()) {
        return false;
    }
    const QRectF whole(QPointF(0, 0), image_.deviceIndependentSize());
    // The direct path needs an unscaled, whole-surface copy with pixels matching one to one, and
    // source-over blending, the only mode that Over computes. OwnPixels() comes last because it
    // may restart the painter, which is pointless unless everything else fits.
    if (!i->runs.empty() && i->image.size() == image_.size() && ToQt(destination) == whole &&
        source == FaceRect{0, 0, image_.width(), image_.height()} &&
        mode_ == QPainter::CompositionMode_SourceOver && OwnPixels()) {
        // A picture of the surface: blend only where it has pixels. Qt would blend
        // every pixel and hand the rows to its worker threads, several times the cost.
        // The painter draws straight into the same pixels, so nothing is pending.
        for (const PixelRun& run : i->runs) {
            // Direct writes do not pass through the painter's clip, so it has to be applied by
            // hand. Clips are whole rows, so testing the run's row is enough.
            if (!InClipRows(run.y)) {
                continue;
            }
            const auto* from = reinterpret_cast<const QRgb*>(i->image.constScanLine(run.y)) + run.x;
            auto* to = reinterpret_cast<QRgb*>(image_.scanLine(run.y)) + run.x;
            for (int k = 0; k < run.length; ++k) {
                to[k] = Over(from[k], to[k]);
            }
        }
        return true;
    }
    // Images keep their pixels where they are: a bitmap's pixels are whole pixels
    // on either grid, and half a pixel's offset would blur them.
    painter_.translate(-kPixelGridOffset, -kPixelGridOffset);
    painter_.drawImage(ToQt(destination), i->image, ToQt(source));
    // Restores the offset that the other drawing calls expect to find on the painter.
    painter_.translate(kPixelGridOffset, kPixelGridOffset);
    return true;
}
