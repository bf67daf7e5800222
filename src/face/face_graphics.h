#pragma once

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// The few drawing operations the clock face needs, in the face's own terms, so
// that the frame's draw order and parameters stay testable core code and the
// 2D library behind them can change.
//
// Coordinates are pixels on a surface whose y axis points down. Angles are in
// degrees from the positive x axis, turning clockwise on the screen, and a
// positive sweep runs clockwise. Colours are 32-bit ARGB, alpha in the top byte,
// not premultiplied. Every operation reports whether it did its work; callers
// skip a failed step and go on.

using FaceArgb = std::uint32_t;

struct FaceRectF {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const FaceRectF&, const FaceRectF&) = default;
};

struct FaceRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const FaceRect&, const FaceRect&) = default;
};

// Whole rows of a surface, from Top up to but not including Bottom.
struct FaceRows {
    int Top = 0;
    int Bottom = 0;

    bool Empty() const { return Bottom <= Top; }
    friend bool operator==(const FaceRows&, const FaceRows&) = default;
};

// The device pixel rows that `rows` of a surface drawn at `ratio` device pixels
// per pixel cover.
inline FaceRows DeviceRows(const FaceRows& rows, double ratio) {
    return {static_cast<int>(std::floor(rows.Top * ratio)),
            static_cast<int>(std::ceil(rows.Bottom * ratio))};
}

struct FaceSegment {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;

    friend bool operator==(const FaceSegment&, const FaceSegment&) = default;
};

// Resources are made by a FaceGraphics and may only be drawn with a
// FaceGraphics of the same implementation. They do not depend on the surface
// they were made on, so a new surface (after a resize) keeps using them.
class FacePen {
  public:
    virtual ~FacePen() = default;
};
class FaceBrush {
  public:
    virtual ~FaceBrush() = default;
};
class FaceFontFamily {
  public:
    virtual ~FaceFontFamily() = default;
};
class FaceFont {
  public:
    virtual ~FaceFont() = default;
};
class FaceImage {
  public:
    virtual ~FaceImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

enum class FaceTextAlign { Near, Centre, Far };

// Text placement in a layout box. Without flags a text wider than its box is
// wrapped (at word boundaries, breaking a word only when it alone is too wide)
// and clipped to the box.
struct FaceStringFormat {
    FaceTextAlign align = FaceTextAlign::Near;
    FaceTextAlign lineAlign = FaceTextAlign::Near;

    friend bool operator==(const FaceStringFormat&, const FaceStringFormat&) = default;
};

// Font style bits.
enum FaceFontStyle : int {
    FaceFontRegular = 0,
    FaceFontBold = 1,
    FaceFontItalic = 2,
    FaceFontUnderline = 4,
    FaceFontStrikeout = 8,
};

class FaceGraphics {
  public:
    virtual ~FaceGraphics() = default;

    // Resources. An empty pointer means the resource could not be made.
    // A pen's stroke is centred on the path, `width` pixels wide, with flat ends.
    virtual std::unique_ptr<FacePen> CreatePen(FaceArgb color, float width) = 0;
    virtual std::unique_ptr<FaceBrush> CreateSolidFill(FaceArgb color) = 0;
    virtual std::unique_ptr<FaceFontFamily> CreateFontFamily(const QString& name) = 0;
    // `emSize` in pixels; `style` a combination of FaceFontStyle bits.
    virtual std::unique_ptr<FaceFont> CreateFont(const FaceFontFamily& family, float emSize,
                                                 int style) = 0;
    // Decodes an encoded image (PNG) with its alpha; the result does not refer to `bytes`.
    virtual std::unique_ptr<FaceImage> DecodeImage(const QByteArray& bytes) = 0;

    // Runs `draw` on a transparent surface of this one's size and keeps the result
    // as an image of the same pixels, so that a part of the face that changes only
    // with the settings is drawn once and then shown by every frame.
    virtual std::unique_ptr<FaceImage> RecordPicture(
        const std::function<void(FaceGraphics&)>& draw) = 0;

    // Limits every drawing operation, Clear included, to these rows (sorted and
    // apart) until called again; an empty list lifts the limit.
    virtual bool SetClipRows(std::span<const FaceRows> rows) = 0;

    // Drawing on the surface. Anti-aliased shapes and text, high-quality scaling.
    // Every pixel becomes `color`, whatever the compositing.
    virtual bool Clear(FaceArgb color) = 0;
    virtual bool SetCompositingSourceOver() = 0;
    // The ellipse inscribed in `box`.
    virtual bool FillEllipse(const FaceBrush& brush, const FaceRectF& box) = 0;
    // An arc of the ellipse inscribed in `box`; a sweep of 360 or more strokes all of it.
    virtual bool DrawArc(const FacePen& pen, const FaceRectF& box, float startAngle,
                         float sweepAngle) = 0;
    virtual bool DrawArc(const FacePen& pen, const FaceRect& box, float startAngle,
                         float sweepAngle) = 0;
    // Straight strokes between the end points of each segment, drawn in order as one
    // stroke (many short lines cost little more than one).
    virtual bool DrawLines(const FacePen& pen, std::span<const FaceSegment> lines) = 0;
    // The whole text, its glyphs filled with `brush`, laid out in `box`.
    virtual bool DrawString(const QString& text, const FaceFont& font, const FaceRectF& box,
                            const FaceStringFormat& format, const FaceBrush& brush) = 0;
    // Where DrawString would lay the text's lines out, within `box` (the text is
    // clipped to it); glyphs may reach a pixel or two past their lines.
    // False when the text cannot be laid out.
    virtual bool MeasureString(const QString& text, const FaceFont& font, const FaceRectF& box,
                               const FaceStringFormat& format, FaceRectF& laidOut) = 0;
    // `source` (pixels of the image) drawn into `destination`, blended by its alpha.
    virtual bool DrawImage(const FaceImage& image, const FaceRectF& destination,
                           const FaceRect& source) = 0;
};
