#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSize>
#include <vector>

#include "face/face_graphics.h"

// The face's graphics on a premultiplied 32-bit ARGB image with QPainter: the
// face surface. `logicalSize` is in the face's pixels; the image holds
// `devicePixelRatio` times as many, so the face stays sharp on scaled screens.
//
// The painter stays active for the surface's life, like a graphics object on a
// bitmap. Image() may be read (and copied) between frames; a copy still held
// when the next frame clears the surface is left as it was.
//
// Shapes and texts are drawn with pixel centres on whole coordinates, as the
// face's coordinates were meant: a 1-pixel line at x = 40 covers pixel column 40
// alone, where QPainter's own grid (centres at x + 0.5) would spread it over two
// columns at half strength. So every vector drawing is offset by half a pixel.
class QPainterFaceGraphics : public FaceGraphics {
  public:
    explicit QPainterFaceGraphics(QSize logicalSize, qreal devicePixelRatio = 1.0);
    ~QPainterFaceGraphics() override;

    QPainterFaceGraphics(const QPainterFaceGraphics&) = delete;
    QPainterFaceGraphics& operator=(const QPainterFaceGraphics&) = delete;

    const QImage& Image() const { return image_; }
    bool IsValid() const { return painter_.isActive(); }

    std::unique_ptr<FacePen> CreatePen(FaceArgb color, float width) override;
    std::unique_ptr<FaceBrush> CreateSolidFill(FaceArgb color) override;
    std::unique_ptr<FaceFontFamily> CreateFontFamily(const QString& name) override;
    std::unique_ptr<FaceFont> CreateFont(const FaceFontFamily& family, float emSize,
                                         int style) override;
    std::unique_ptr<FaceImage> DecodeImage(const QByteArray& bytes) override;
    std::unique_ptr<FaceImage> RecordPicture(
        const std::function<void(FaceGraphics&)>& draw) override;

    bool SetClipRows(std::span<const FaceRows> rows) override;
    bool Clear(FaceArgb color) override;
    bool SetCompositingSourceOver() override;
    bool FillEllipse(const FaceBrush& brush, const FaceRectF& box) override;
    bool DrawArc(const FacePen& pen, const FaceRectF& box, float startAngle,
                 float sweepAngle) override;
    bool DrawArc(const FacePen& pen, const FaceRect& box, float startAngle,
                 float sweepAngle) override;
    bool DrawLines(const FacePen& pen, std::span<const FaceSegment> lines) override;
    bool DrawString(const QString& text, const FaceFont& font, const FaceRectF& box,
                    const FaceStringFormat& format, const FaceBrush& brush) override;
    bool MeasureString(const QString& text, const FaceFont& font, const FaceRectF& box,
                       const FaceStringFormat& format, FaceRectF& laidOut) override;
    bool DrawImage(const FaceImage& image, const FaceRectF& destination,
                   const FaceRect& source) override;

    // The families tried, in order, for a family name the face asks for.
    static QStringList FamiliesFor(const QString& name);

  private:
    static constexpr qreal kPixelGridOffset = 0.5;

    bool BeginPainting();
    bool OwnPixels();
    bool InClipRows(int y) const;
    void ApplyClip();
    void ApplyClipRows();
    bool StrokeArc(const FacePen& pen, const QRectF& box, float startAngle, float sweepAngle);

    QImage image_;
    QPainter painter_;
    QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
    // The rows drawing is limited to, in the face's pixels and in the image's;
    // empty for no limit. Kept so that a new painting session keeps the limit.
    std::vector<FaceRows> clipBands_;
    std::vector<FaceRows> clipRows_;
    QPainterPath band_;  // kept: its points are reused from frame to frame
};

// A ring's arc as a filled outline with corners at every whole degree.
void ArcBand(const QPointF& centre, qreal outer, qreal inner, qreal start, qreal sweep,
             QPainterPath& path);
