#pragma once

#include <QString>
#include <cstdint>

#include "face/button_sprite.h"
#include "face/drawing_tools.h"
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

// One frame, from a cleared surface: disc, rings, texts, scale, focus ring, buttons.
// Each step stands alone; a step that fails is skipped.
void DrawFaceFrame(FaceGraphics& graphics, const FaceGeometry& geometry, const FrameModel& frame,
                   const FaceResources& resources);
