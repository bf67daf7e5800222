/*
 * Computes where the rings, scale circles and ticks of the face lie, from the radius, the ring
 * widths and the time format. Going outwards from the centre come the inner disc, then the hour,
 * minute and second rings, then the fixed margin. All shapes share one centre, so each box follows
 * from its inset and side.
 */
#include "face/face_geometry.h"

#include <cmath>

namespace {

// The value of pi the tick positions have always been computed with.
constexpr float kPi = 3.1415926f;

FaceRectF Square(float leftTop, float side) {
    return {leftTop, leftTop, side, side};
}

// Zero degrees points right, and a positive sine goes down the screen, so ticks run clockwise from
// three o'clock.
FaceSegment Tick(int center, float degrees, float innerRadius, float outerRadius) {
    const float radians = degrees * kPi / 180.0f;
    const float cosine = static_cast<float>(std::cos(radians));
    const float sine = static_cast<float>(std::sin(radians));
    const float c = static_cast<float>(center);
    return {c + innerRadius * cosine, c + innerRadius * sine, c + outerRadius * cosine,
            c + outerRadius * sine};
}

}  // namespace

FaceGeometry ComputeFaceGeometry(const ClockSettings& settings) {
    const float r = static_cast<float>(settings.ClockRadius);
    const float h = static_cast<float>(settings.HourCircleWidth);
    const float m = static_cast<float>(settings.MinuteCircleWidth);
    const float s = static_cast<float>(settings.SecondCircleWidth);
    const float margin = static_cast<float>(kFaceMargin);

    FaceGeometry g;
    g.FaceCenter = settings.ClockRadius + settings.HourCircleWidth + settings.MinuteCircleWidth +
                   settings.SecondCircleWidth + kFaceMargin;
    g.InnerBoxWidth = 2 * settings.ClockRadius;

    const float outer = r + h + m + s;
    g.BackgroundDisc = Square(margin, 2 * outer);
    // A stroke is centred on its path, so the box is inset by half the width. With r 100, h 20, m
    // 10 and s 6 it starts at 24, and the stroke covers 21 to 27.
    g.SecondRing = Square(margin + s / 2, 2 * (r + h + m) + s);
    g.MinuteRing = Square(margin + s + m / 2, 2 * (r + h) + m);
    g.HourRing = Square(margin + s + m + h / 2, 2 * r + h);
    g.ScaleCircleA = Square(margin, 2 * outer);
    g.ScaleCircleB = Square(margin + s + m + h, 2 * r);
    g.ScaleCircleC = Square(margin + s + m, 2 * (r + h));
    g.ScaleCircleD = Square(margin + s, 2 * (r + h + m));
    g.InnerBox = Square(margin + s + m + h, 2 * r);
    g.FocusRing = Square(margin - 1, 2 * outer + 2);

    const bool hours24 = settings.TimeFormat != 0;
    g.HourTickCount = hours24 ? 24 : 12;
    const float hourStep = hours24 ? 15.0f : 30.0f;
    // In 12-hour format the last 12 entries stay zero, so readers must stop at HourTickCount.
    for (int i = 0; i < g.HourTickCount; ++i) {
        g.HourTicks[i] = Tick(g.FaceCenter, hourStep * static_cast<float>(i), r, r + h);
    }
    for (int i = 0; i < 60; ++i) {
        g.MinuteTicks[i] = Tick(g.FaceCenter, 6.0f * static_cast<float>(i), r + h, outer);
    }
    return g;
}
