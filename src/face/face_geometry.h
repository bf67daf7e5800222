#pragma once

#include <array>
#include <cstdint>

#include "face/face_graphics.h"
#include "settings/clock_settings.h"

// The fixed transparent margin around the disc, on every side.
inline constexpr int kFaceMargin = 21;

// Where everything on the face lies, from the sizes and the time format alone.
// Made once per settings change; every frame reads it.
struct FaceGeometry {
    // Both the x and the y of the centre; the surface is 2 * FaceCenter square.
    std::int32_t FaceCenter = 0;
    std::int32_t InnerBoxWidth = 0;

    // Squares (left = top, width = height).
    FaceRectF BackgroundDisc;
    FaceRectF SecondRing;
    FaceRectF MinuteRing;
    FaceRectF HourRing;
    FaceRectF ScaleCircleA;  // outer edge of the second ring
    FaceRectF ScaleCircleB;  // inner edge of the hour ring
    FaceRectF ScaleCircleC;  // where the hour and minute rings meet
    FaceRectF ScaleCircleD;  // where the minute and second rings meet
    FaceRectF InnerBox;
    // The background disc grown by one pixel on every side.
    FaceRectF FocusRing;

    std::array<FaceSegment, 24> HourTicks{};
    std::array<FaceSegment, 60> MinuteTicks{};
    int HourTickCount = 0;  // 24 in 24-hour format, 12 in 12-hour format

    friend bool operator==(const FaceGeometry&, const FaceGeometry&) = default;
};

FaceGeometry ComputeFaceGeometry(const ClockSettings& settings);

// The surface's side in pixels.
inline int FaceSide(const FaceGeometry& geometry) {
    return 2 * geometry.FaceCenter;
}
