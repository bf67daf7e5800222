/*
 * Makes and releases the pens, brushes and font family of the clock face through the FaceGraphics
 * passed in. Stored colours and widths are converted on the way, while the focus ring and the
 * scale width come from constants. The Create functions fill a struct the caller owns and the
 * Delete functions empty it. A resource that could not be made is left as an empty pointer, with
 * no error reported.
 */
#include "face/drawing_tools.h"

namespace {

// The cast keeps all 32 bits, so a negative stored value is an ordinary colour: -1 becomes
// 0xFFFFFFFF, opaque white.
FaceArgb ColorOf(std::int32_t stored) {
    return static_cast<FaceArgb>(stored);
}

float WidthOf(std::int32_t stored) {
    return static_cast<float>(stored);
}

}  // namespace

void CreateDrawingTools(FaceGraphics& graphics, const ClockSettings& settings,
                        DrawingTools& tools) {
    tools.BackgroundBrush = graphics.CreateSolidFill(ColorOf(settings.BackgroundColor));
    tools.DateBrush = graphics.CreateSolidFill(ColorOf(settings.DateFontColor));
    tools.FocusPen = graphics.CreatePen(kFocusRingColor, kFocusRingWidth);
    tools.ScalePen = graphics.CreatePen(ColorOf(settings.ClockScaleColor), kScaleWidth);
    tools.AMHourPen = graphics.CreatePen(ColorOf(settings.AM24HourCircleColor),
                                         WidthOf(settings.HourCircleWidth));
    tools.PMHourPen =
        graphics.CreatePen(ColorOf(settings.PMHourCircleColor), WidthOf(settings.HourCircleWidth));
    tools.MinutePen = graphics.CreatePen(ColorOf(settings.MinuteCircleColor),
                                         WidthOf(settings.MinuteCircleWidth));
    tools.SecondPen = graphics.CreatePen(ColorOf(settings.SecondCircleColor),
                                         WidthOf(settings.SecondCircleWidth));
    tools.TimeBrush = graphics.CreateSolidFill(ColorOf(settings.TimeFontColor));
}

void DeleteDrawingTools(DrawingTools& tools) {
    tools.BackgroundBrush.reset();
    tools.DateBrush.reset();
    tools.FocusPen.reset();
    tools.ScalePen.reset();
    tools.AMHourPen.reset();
    tools.PMHourPen.reset();
    tools.MinutePen.reset();
    tools.SecondPen.reset();
    tools.TimeBrush.reset();
}

// Leaves Fonts alone, so DeleteGraphicFont has to run before a different family is made.
void CreateGraphicFont(FaceGraphics& graphics, const QString& strFont, FaceTextTools& text) {
    text.FontFamily = graphics.CreateFontFamily(strFont);
    text.StringFormat = {FaceTextAlign::Centre, FaceTextAlign::Centre};
}

void DeleteGraphicFont(FaceTextTools& text) {
    // The format is a plain value; only the family holds anything.
    text.StringFormat = {};
    // Assigning an empty entry frees its font, before the family it was made from goes.
    for (FaceTextTools::MadeFont& made : text.Fonts) {
        made = {};
    }
    text.FontFamily.reset();
}
