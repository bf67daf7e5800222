#pragma once

#include <QString>
#include <array>
#include <memory>

#include "face/face_graphics.h"
#include "settings/clock_settings.h"

// The pens and brushes of the face, made from the settings' colours and widths
// once per settings change and used by every frame. An empty tool draws nothing.
struct DrawingTools {
    std::unique_ptr<FaceBrush> BackgroundBrush;
    std::unique_ptr<FaceBrush> DateBrush;
    std::unique_ptr<FacePen> FocusPen;
    std::unique_ptr<FacePen> ScalePen;
    std::unique_ptr<FacePen> AMHourPen;
    std::unique_ptr<FacePen> PMHourPen;
    std::unique_ptr<FacePen> MinutePen;
    std::unique_ptr<FacePen> SecondPen;
    std::unique_ptr<FaceBrush> TimeBrush;
};

// The focus ring's colour: a blue at 80 % opacity.
inline constexpr FaceArgb kFocusRingColor = 0xCC1111EE;
inline constexpr float kFocusRingWidth = 2;
inline constexpr float kScaleWidth = 1;

void CreateDrawingTools(FaceGraphics& graphics, const ClockSettings& settings, DrawingTools& tools);
void DeleteDrawingTools(DrawingTools& tools);

// The font family and the layout of the face's texts, kept with the surface.
struct FaceTextTools {
    std::unique_ptr<FaceFontFamily> FontFamily;
    FaceStringFormat StringFormat;

    // Fonts made from the family, by size and style, kept as long as it is. A
    // font made anew for every text of every frame has the 2D library look the
    // face up again each time, and lets it drop the glyphs it rendered between
    // frames.
    struct MadeFont {
        std::uint8_t Size = 0;
        int Style = 0;
        std::unique_ptr<FaceFont> Font;
    };
    mutable std::array<MadeFont, 4> Fonts;
    mutable std::size_t NextFont = 0;
};

// The family the face has always asked for; the graphics layer finds it or a stand-in.
inline QString FaceFontName() {
    return QStringLiteral("Arial");
}

void CreateGraphicFont(FaceGraphics& graphics, const QString& strFont, FaceTextTools& text);
void DeleteGraphicFont(FaceTextTools& text);
