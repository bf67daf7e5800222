#pragma once

#include <array>
#include <span>

#include "face/face_frame.h"
#include "face/face_geometry.h"
#include "face/face_graphics.h"

// The rows of the surface one frame has to draw again: a few bands, sorted and
// apart. Each second usually changes the second ring's tip and the time text,
// a small part of the face; everything else is left as the last frame drew it.
class FaceDamage {
  public:
    static constexpr std::size_t kMaxBands = 4;

    static FaceDamage Whole(int side);

    // Adds rows [top, bottom), cut to the surface. Bands that touch or lie
    // closer than a few rows become one; past kMaxBands the two nearest join.
    void Add(int top, int bottom);
    void Add(const FaceRows& rows) { Add(rows.Top, rows.Bottom); }

    std::span<const FaceRows> Bands() const { return {bands_.data(), count_}; }
    bool Empty() const { return count_ == 0; }
    bool Intersects(const FaceRows& rows) const;

    explicit FaceDamage(int side) : side_(side) {}

  private:
    int side_ = 0;
    std::array<FaceRows, kMaxBands + 1> bands_{};
    std::size_t count_ = 0;
};

// Where the three texts of a frame lie, as rows: measured when a text changes.
struct FaceTextRows {
    FaceRows Name;
    FaceRows Time;
    FaceRows Date;

    friend bool operator==(const FaceTextRows&, const FaceTextRows&) = default;
};

// The rows an annulus sector takes: between the circles inscribed in `outer`
// and `inner`, from `fromAngle` clockwise to `toAngle` (degrees, the face's
// angles), grown by a couple of rows for anti-aliasing.
FaceRows SectorRows(const FaceRectF& outer, const FaceRectF& inner, float fromAngle, float toAngle);

// What differs on the surface between the frame drawn last and the next one.
// The buttons, the scale, the focus ring and the hour ring's colour cover the
// face, so a change of any of them makes the whole surface; a ring's sweep gives
// the sector between the two sweeps; a text its rows in both frames.
FaceDamage FrameDamage(const FaceGeometry& geometry, const FrameModel& drawn,
                       const FaceTextRows& drawnText, const FrameModel& next,
                       const FaceTextRows& nextText);
