/*
 * Paints the clock face in layers on a FaceGraphics. DrawFaceFrame runs the frame: it limits
 * drawing to the damaged rows, clears them and lays the parts over each other, using the pictures
 * made by CreateFacePictures where they exist. MeasureFaceTexts finds the rows the texts take, by
 * which DrawFaceFrame skips texts outside the damage, so those rows must belong to the frame being
 * drawn. Measuring and drawing share ApplyDrawTextRules and the fonts kept by TextFont, so that
 * they agree on size and font.
 */
#include "face/draw_clock.h"

#include <algorithm>
#include <cmath>

namespace {

// The program's twelve o'clock.
constexpr float kTwelveOClock = 270;
constexpr float kFullCircle = 360;

FaceRect Integral(const FaceRectF& box) {
    return {static_cast<int>(std::lround(box.left)), static_cast<int>(std::lround(box.top)),
            static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
}

void Ring(FaceGraphics& graphics, const FacePen* pen, const FaceRectF& box, float sweep) {
    if (pen != nullptr) {
        graphics.DrawArc(*pen, box, kTwelveOClock, sweep);
    }
}

void DrawScale(FaceGraphics& graphics, const FaceGeometry& geometry, const FacePen& pen) {
    for (const FaceRectF* circle : {&geometry.ScaleCircleA, &geometry.ScaleCircleB,
                                    &geometry.ScaleCircleC, &geometry.ScaleCircleD}) {
        graphics.DrawArc(pen, Integral(*circle), 0, kFullCircle);
    }
    graphics.DrawLines(pen, geometry.MinuteTicks);
    // Only the first HourTickCount entries are drawn; the count must lie between 0 and the array's
    // size, as first() requires.
    graphics.DrawLines(pen, std::span<const FaceSegment>(geometry.HourTicks)
                                .first(static_cast<std::size_t>(geometry.HourTickCount)));
}

void DrawFocusRing(FaceGraphics& graphics, const FaceGeometry& geometry, const FacePen& pen) {
    graphics.DrawArc(pen, geometry.FocusRing, 0, kFullCircle);
}

// A picture covers the whole surface, pixel for pixel.
bool DrawPicture(FaceGraphics& graphics, const FaceGeometry& geometry, const FacePictures* pictures,
                 std::unique_ptr<FaceImage> FacePictures::*which) {
    // False tells the caller to stroke the part itself.
    if (pictures == nullptr || (pictures->*which) == nullptr) {
        return false;
    }
    const FaceImage& picture = *(pictures->*which);
    const float side = static_cast<float>(FaceSide(geometry));
    graphics.DrawImage(picture, {0, 0, side, side}, {0, 0, picture.Width(), picture.Height()});
    return true;
}

// The family's font at `size` and `style`, made once and kept with the text tools.
const FaceFont* TextFont(FaceGraphics& graphics, const FaceTextTools& text, std::uint8_t size,
                         int style) {
    // The key is size and style without the family, so the kept fonts hold only for the family
    // they were made from and must be dropped when it changes.
    for (const FaceTextTools::MadeFont& made : text.Fonts) {
        if (made.Font != nullptr && made.Size == size && made.Style == style) {
            return made.Font.get();
        }
    }
    std::unique_ptr<FaceFont> font =
        graphics.CreateFont(*text.FontFamily, static_cast<float>(size), style);
    // A failure is not stored, so the next call tries again.
    if (font == nullptr) {
        return nullptr;
    }
    // Slots are refilled in turn, regardless of use. The font that was in the slot is destroyed,
    // so a returned pointer should be used at once and not held across another call.
    FaceTextTools::MadeFont& slot = text.Fonts[text.NextFont];
    text.NextFont = (text.NextFont + 1) % text.Fonts.size();
    slot = {size, style, std::move(font)};
    return slot.Font.get();
}

}  // namespace

void CreateFacePictures(FaceGraphics& surface, const FaceGeometry& geometry,
                        const DrawingTools& tools, FacePictures& pictures) {
    // Without a pen the picture is left as it was. When the tools change, DeleteFacePictures has
    // to come first, or a picture from the old pen may remain.
    if (tools.ScalePen != nullptr) {
        pictures.Scale = surface.RecordPicture(
            [&](FaceGraphics& layer) { DrawScale(layer, geometry, *tools.ScalePen); });
    }
    if (tools.FocusPen != nullptr) {
        pictures.FocusRing = surface.RecordPicture(
            [&](FaceGraphics& layer) { DrawFocusRing(layer, geometry, *tools.FocusPen); });
    }
}

void DeleteFacePictures(FacePictures& pictures) {
    pictures.Scale.reset();
    pictures.FocusRing.reset();
}

bool DrawText(FaceGraphics& graphics, const FaceTextTools& text, const QString& strText,
              const FaceRectF& box, const FaceBrush* brush, std::uint8_t bytFontSize,
              int bytFontStyle) {
    if (text.FontFamily == nullptr || brush == nullptr) {
        return false;
    }
    // The rules edit the text, hence the copy. They must run before TextFont, because the size
    // they may raise decides which font is looked up.
    QString trimmed = strText;
    ApplyDrawTextRules(trimmed, bytFontSize);
    const FaceFont* font = TextFont(graphics, text, bytFontSize, bytFontStyle);
    if (font == nullptr) {
        return false;
    }
    return graphics.DrawString(trimmed, *font, box, text.StringFormat, *brush);
}

void DrawCloseButton(FaceGraphics& graphics, const FaceGeometry& geometry,
                     const ButtonSprite& sprite, int column) {
    if (column < 0 || sprite.Image == nullptr) {
        return;
    }
    // On a surface with a side of 200 the strip spans x 179 to 200. Source and destination have
    // the same size, so the buttons are not scaled.
    const FaceRectF destination{static_cast<float>(FaceSide(geometry) - kButtonColumnWidth),
                                static_cast<float>(kFaceMargin),
                                static_cast<float>(kButtonColumnWidth),
                                static_cast<float>(kButtonStripHeight)};
    graphics.DrawImage(*sprite.Image, destination,
                       {column, 0, kButtonColumnWidth, kButtonStripHeight});
}

FaceTextBoxes TextBoxes(const FaceGeometry& geometry) {
    const FaceRectF& inner = geometry.InnerBox;
    // The half height comes from the width, which fits a square inner box. For one at 30, 30 with
    // sides of 140, the name gets y 30 to 100, the time 30 to 170 and the date 100 to 170.
    const float r = inner.width / 2;
    return {{inner.left, inner.top, inner.width, r},
            inner,
            {inner.left, inner.top + r, inner.width, r}};
}

FaceRows TextRows(FaceGraphics& graphics, const FaceTextTools& text, const QString& strText,
                  const FaceRectF& box, std::uint8_t bytFontSize) {
    // The fallback when measuring fails: rounded outwards, so it names too many rows rather than
    // too few.
    const FaceRows boxRows{static_cast<int>(std::floor(box.top)),
                           static_cast<int>(std::ceil(box.top + box.height))};
    if (text.FontFamily == nullptr) {
        return boxRows;
    }
    QString trimmed = strText;
    ApplyDrawTextRules(trimmed, bytFontSize);
    if (trimmed.isEmpty()) {
        return {};
    }
    // The style must match the one DrawFaceFrame passes to DrawText, or the rows would be measured
    // for another font.
    const FaceFont* font = TextFont(graphics, text, bytFontSize, FaceFontRegular);
    FaceRectF lines;
    if (font == nullptr || !graphics.MeasureString(trimmed, *font, box, text.StringFormat, lines)) {
        return boxRows;
    }
    // Accents and descenders may reach a little past the lines.
    const int spill = 2 + bytFontSize / 8;
    // At size 16 the spill is 4: lines from 50.3 to 68.5 become rows 46 to 73, then cut to the
    // box.
    return {
        std::max(boxRows.Top, static_cast<int>(std::floor(lines.top)) - spill),
        std::min(boxRows.Bottom, static_cast<int>(std::ceil(lines.top + lines.height)) + spill)};
}

void MeasureFaceTexts(FaceGraphics& graphics, const FaceTextTools& text,
                      const FaceGeometry& geometry, const FrameModel& next, const FrameModel* drawn,
                      FaceTextRows& rows) {
    const FaceTextBoxes boxes = TextBoxes(geometry);
    // Name and date share the small size, so a change of it measures both again. The flag is also
    // false without a drawn frame, which keeps the tests below from reading through a null
    // pointer. Kept rows hold only while geometry and font family stay the same; after a change of
    // either, pass no drawn frame.
    const bool smallSame = drawn != nullptr && drawn->SmallFontSize == next.SmallFontSize;
    if (!smallSame || drawn->NameText != next.NameText) {
        rows.Name = TextRows(graphics, text, next.NameText, boxes.Name, next.SmallFontSize);
    }
    if (drawn == nullptr || drawn->TimeFontSize != next.TimeFontSize ||
        drawn->TimeText != next.TimeText) {
        rows.Time = TextRows(graphics, text, next.TimeText, boxes.Time, next.TimeFontSize);
    }
    if (!smallSame || drawn->DateText != next.DateText) {
        rows.Date = TextRows(graphics, text, next.DateText, boxes.Date, next.SmallFontSize);
    }
}

void DrawFaceFrame(FaceGraphics& graphics, const FaceGeometry& geometry, const FrameModel& frame,
                   const FaceResources& resources, const FaceDamage* damage,
                   const FaceTextRows* textRows) {
    const DrawingTools& tools = resources.Tools;
    // Without damage the whole surface is drawn. Empty damage returns before anything is touched,
    // and the clip is set before Clear so that the rows outside it keep the last frame.
    if (damage != nullptr) {
        if (damage->Empty()) {
            return;
        }
        graphics.SetClipRows(damage->Bands());
    }
    // A text wholly outside the rows drawn is left as it is.
    auto shown = [&](FaceRows FaceTextRows::*which) {
        // Skipping needs both the damage and the text rows; lacking either, the text is drawn.
        return damage == nullptr || textRows == nullptr || damage->Intersects(textRows->*which);
    };

    graphics.Clear(0);
    graphics.SetCompositingSourceOver();

    if (tools.BackgroundBrush != nullptr) {
        graphics.FillEllipse(*tools.BackgroundBrush, geometry.BackgroundDisc);
    }

    Ring(graphics, tools.SecondPen.get(), geometry.SecondRing, frame.SecondSweep);
    Ring(graphics, tools.MinutePen.get(), geometry.MinuteRing, frame.MinuteSweep);
    // Any choice other than PM takes the AM pen.
    const FacePen* hourPen =
        frame.HourPen == HourPenChoice::PM ? tools.PMHourPen.get() : tools.AMHourPen.get();
    Ring(graphics, hourPen, geometry.HourRing, frame.HourSweep);

    const FaceTextBoxes boxes = TextBoxes(geometry);
    if (shown(&FaceTextRows::Name)) {
        DrawText(graphics, resources.Text, frame.NameText, boxes.Name, tools.DateBrush.get(),
                 frame.SmallFontSize, FaceFontRegular);
    }
    if (shown(&FaceTextRows::Time)) {
        DrawText(graphics, resources.Text, frame.TimeText, boxes.Time, tools.TimeBrush.get(),
                 frame.TimeFontSize, FaceFontRegular);
    }
    if (shown(&FaceTextRows::Date)) {
        DrawText(graphics, resources.Text, frame.DateText, boxes.Date, tools.DateBrush.get(),
                 frame.SmallFontSize, FaceFontRegular);
    }

    // The drawing happens inside the condition: DrawPicture paints and returns true, which ends
    // the test, and only its false leads on to the strokes. It has to stay after ScaleShown and
    // before the pen test, as a picture needs no pen.
    if (frame.ScaleShown &&
        !DrawPicture(graphics, geometry, resources.Pictures, &FacePictures::Scale) &&
        tools.ScalePen != nullptr) {
        DrawScale(graphics, geometry, *tools.ScalePen);
    }

    if (frame.FocusRingShown &&
        !DrawPicture(graphics, geometry, resources.Pictures, &FacePictures::FocusRing) &&
        tools.FocusPen != nullptr) {
        DrawFocusRing(graphics, geometry, *tools.FocusPen);
    }

    // Drawn last so that the buttons lie over the rings, scale and focus ring.
    DrawCloseButton(graphics, geometry, resources.Sprite, frame.ButtonColumn);
    // Undoes the clip set above, so that it does not carry over to later drawing on the same
    // surface.
    if (damage != nullptr) {
        graphics.SetClipRows({});
    }
}
