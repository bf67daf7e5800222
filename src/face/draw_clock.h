#pragma once

#include <QString>
#include <cstdint>

#include "face/button_sprite.h"
#include "face/drawing_tools.h"
#include "face/face_damage.h"
#include "face/face_frame.h"
#include "face/face_geometry.h"
#include "face/face_graphics.h"

// The parts of the face that change only with the settings, drawn ahead as
// pictures the size of the surface: the scale, and the focus ring. Their thin
// translucent strokes cost more than all the rest of a frame, drawn with the
// same result once per settings change instead. Made after the tools.
struct FacePictures {
    std::unique_ptr<FaceImage> Scale;
    std::unique_ptr<FaceImage> FocusRing;
};

void CreateFacePictures(FaceGraphics& surface, const FaceGeometry& geometry,
                        const DrawingTools& tools, FacePictures& pictures);
void DeleteFacePictures(FacePictures& pictures);

// Everything one frame draws with, made before the first frame.
struct FaceResources {
    const DrawingTools& Tools;
    const FaceTextTools& Text;
    const ButtonSprite& Sprite;
    // Without pictures (or one of them) each frame strokes that part itself.
    const FacePictures* Pictures = nullptr;
};

// Draws `strText` centred in `box` with `brush` at `bytFontSize` pixels (raised to
// the smallest text size), spaces at both ends removed. Returns false when the
// text could not be drawn.
bool DrawText(FaceGraphics& graphics, const FaceTextTools& text, const QString& strText,
              const FaceRectF& box, const FaceBrush* brush, std::uint8_t bytFontSize,
              int bytFontStyle);

// The 21 x 63 strip of the button image whose left edge is `column`, at the right
// edge of the surface from y 21; nothing for a column of -1 or without an image.
void DrawCloseButton(FaceGraphics& graphics, const FaceGeometry& geometry,
                     const ButtonSprite& sprite, int column);

// The boxes the three texts are laid out in: the name in the upper half of the
// inner box, the time in all of it, the date in the lower half.
struct FaceTextBoxes {
    FaceRectF Name;
    FaceRectF Time;
    FaceRectF Date;
};
FaceTextBoxes TextBoxes(const FaceGeometry& geometry);

// The rows DrawText takes for `strText` in `box`: its measured lines, grown a
// little for glyphs that reach past them, within the box; the box's rows when
// the text cannot be measured; none for a text that draws nothing.
FaceRows TextRows(FaceGraphics& graphics, const FaceTextTools& text, const QString& strText,
                  const FaceRectF& box, std::uint8_t bytFontSize);

// Measures those texts of `next` that differ from `drawn`'s (all of them without
// `drawn`), keeping the rows of the others.
void MeasureFaceTexts(FaceGraphics& graphics, const FaceTextTools& text,
                      const FaceGeometry& geometry, const FrameModel& next, const FrameModel* drawn,
                      FaceTextRows& rows);

// One frame, from a cleared surface: disc, rings, texts, scale, focus ring, buttons.
// Each step stands alone; a step that fails is skipped. With `damage`, only its
// rows are cleared and drawn, the rest of the surface keeping the last frame;
// `textRows` (where the texts lie) then lets texts outside them be skipped.
void DrawFaceFrame(FaceGraphics& graphics, const FaceGeometry& geometry, const FrameModel& frame,
                   const FaceResources& resources, const FaceDamage* damage = nullptr,
                   const FaceTextRows* textRows = nullptr);
