/*
 * Works out which rows of the face must be painted again when one frame follows another.
 * FrameDamage compares the two frame models: a change that touches the whole face gives the whole
 * surface, otherwise each ring whose sweep moved adds the rows found by SectorRows, and each
 * changed text adds its own. All rows pass through Add, which keeps the bands sorted and apart.
 */
#include "face/face_damage.h"

#include <algorithm>
#include <cmath>

namespace {

// Bands closer than this are drawn as one: a few rows more cost less than a
// second pass of every drawing step.
constexpr int kJoinGap = 8;
// What anti-aliasing and the flat ends of a stroke add around a shape.
constexpr int kSpill = 2;
constexpr float kPi = 3.14159265f;
// The y axis points down and angles turn clockwise, so 0 is three o'clock, 90 is six and 270 is
// twelve.
constexpr float kTwelveOClock = 270;

float RingSweepOrFull(float sweep) {
    return std::min(sweep, 360.0f);
}

}  // namespace

FaceDamage FaceDamage::Whole(int side) {
    FaceDamage damage(side);
    damage.Add(0, side);
    return damage;
}

void FaceDamage::Add(int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, side_);
    // An empty or inverted range, or one wholly off the surface, adds nothing.
    if (bottom <= top) {
        return;
    }
    // Insert in order, then join what touches.
    std::size_t at = 0;
    while (at < count_ && bands_[at].Top < top) {
        ++at;
    }
    // The array has one place more than kMaxBands, so a full list can still take the new band
    // before anything is joined.
    std::move_backward(bands_.begin() + static_cast<std::ptrdiff_t>(at),
                       bands_.begin() + static_cast<std::ptrdiff_t>(count_),
                       bands_.begin() + static_cast<std::ptrdiff_t>(count_ + 1));
    bands_[at] = {top, bottom};
    ++count_;
    std::size_t out = 0;
    for (std::size_t i = 1; i < count_; ++i) {
        // Bands [10, 20) and [26, 30) lie 6 rows apart, which is below 8, and become [10, 30); one
        // starting at 28 would stay apart. Overlapping bands give a negative gap and join too.
        if (bands_[i].Top - bands_[out].Bottom < kJoinGap) {
            bands_[out].Bottom = std::max(bands_[out].Bottom, bands_[i].Bottom);
        } else {
            bands_[++out] = bands_[i];
        }
    }
    count_ = out + 1;
    // A call adds at most one band, so one join is enough to get back to the limit.
    if (count_ > kMaxBands) {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i + 1 < count_; ++i) {
            if (bands_[i + 1].Top - bands_[i].Bottom <
                bands_[nearest + 1].Top - bands_[nearest].Bottom) {
                nearest = i;
            }
        }
        bands_[nearest].Bottom = bands_[nearest + 1].Bottom;
        std::move(bands_.begin() + static_cast<std::ptrdiff_t>(nearest + 2),
                  bands_.begin() + static_cast<std::ptrdiff_t>(count_),
                  bands_.begin() + static_cast<std::ptrdiff_t>(nearest + 1));
        --count_;
    }
}

bool FaceDamage::Intersects(const FaceRows& rows) const {
    return std::any_of(
        bands_.begin(), bands_.begin() + static_cast<std::ptrdiff_t>(count_),
        [&](const FaceRows& band) { return band.Top < rows.Bottom && rows.Top < band.Bottom; });
}

// Both circles are taken around the centre of `outer`. With outer top 0 and height 200, inner
// height 160 and angles 270 to 276, the top is 0 and the bottom 100 - 80 * 0.9945 = 20.4, which
// gives rows [-2, 23); Add cuts off the negative part.
FaceRows SectorRows(const FaceRectF& outer, const FaceRectF& inner, float fromAngle,
                    float toAngle) {
    const float centre = outer.top + outer.height / 2;
    const float radii[2] = {outer.height / 2, inner.height / 2};
    float top = centre - radii[0];
    float bottom = centre + radii[0];
    if (toAngle - fromAngle < 360) {
        // The ends of both edges, and the outer arc's highest and lowest points
        // where the sector passes them.
        top = centre + radii[0];
        bottom = centre - radii[0];
        for (const float angle : {fromAngle, toAngle}) {
            const float sine = std::sin(angle * kPi / 180);
            for (const float radius : radii) {
                top = std::min(top, centre + radius * sine);
                bottom = std::max(bottom, centre + radius * sine);
            }
        }
        // Turns `angle` forward to its first occurrence at or after fromAngle: for 90 and a start
        // of 270 that is 450, so a sector ending at 276 does not pass six o'clock.
        auto passes = [&](float angle) {
            return angle + 360 * std::ceil((fromAngle - angle) / 360) <= toAngle;
        };
        if (passes(270)) {
            top = centre - radii[0];
        }
        if (passes(90)) {
            bottom = centre + radii[0];
        }
    }
    return {static_cast<int>(std::floor(top)) - kSpill,
            static_cast<int>(std::ceil(bottom)) + kSpill};
}

FaceDamage FrameDamage(const FaceGeometry& geometry, const FrameModel& drawn,
                       const FaceTextRows& drawnText, const FrameModel& next,
                       const FaceTextRows& nextText) {
    const int side = FaceSide(geometry);
    if (drawn.ButtonColumn != next.ButtonColumn || drawn.ScaleShown != next.ScaleShown ||
        drawn.FocusRingShown != next.FocusRingShown || drawn.HourPen != next.HourPen) {
        return FaceDamage::Whole(side);
    }
    FaceDamage damage(side);
    auto ring = [&](float before, float after, const FaceRectF& outer, const FaceRectF& inner) {
        if (before == after) {
            return;
        }
        // Rings are drawn on a grid of whole degrees from twelve, a full one too, so
        // only the sector between the two sweeps differs (and, from or to a full
        // ring, the cut at twelve, which lies at its end).
        before = RingSweepOrFull(before);
        after = RingSweepOrFull(after);
        // The smaller sweep comes first because a ring also starts over: seconds falling from 354
        // to 0 give the sector 270 to 624, nearly the whole ring.
        damage.Add(SectorRows(outer, inner, kTwelveOClock + std::min(before, after),
                              kTwelveOClock + std::max(before, after)));
    };
    ring(drawn.SecondSweep, next.SecondSweep, geometry.ScaleCircleA, geometry.ScaleCircleD);
    ring(drawn.MinuteSweep, next.MinuteSweep, geometry.ScaleCircleD, geometry.ScaleCircleC);
    ring(drawn.HourSweep, next.HourSweep, geometry.ScaleCircleC, geometry.ScaleCircleB);

    auto text = [&](const QString& before, std::uint8_t beforeSize, const FaceRows& beforeRows,
                    const QString& after, std::uint8_t afterSize, const FaceRows& afterRows) {
        // The old rows are needed to remove the old text, the new ones to show the next.
        if (before != after || beforeSize != afterSize || beforeRows != afterRows) {
            damage.Add(beforeRows);
            damage.Add(afterRows);
        }
    };
    text(drawn.NameText, drawn.SmallFontSize, drawnText.Name, next.NameText, next.SmallFontSize,
         nextText.Name);
    text(drawn.TimeText, drawn.TimeFontSize, drawnText.Time, next.TimeText, next.TimeFontSize,
         nextText.Time);
    text(drawn.DateText, drawn.SmallFontSize, drawnText.Date, next.DateText, next.SmallFontSize,
         nextText.Date);
    return damage;
}
