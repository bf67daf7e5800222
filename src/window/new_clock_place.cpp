/*
 * Picks the spot for a new clock by trying grid cells around the adding clock, nearest first, and
 * taking the first that passes both rectangle tests. The step sizes, the search reach and the
 * fallback all derive from the adder, the new side and the work area. Nothing is stored between
 * calls.
 */
#include "window/new_clock_place.h"

#include <algorithm>

namespace {

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    // Right and bottom lie just outside a rectangle, so strict comparisons let two clocks share an
    // edge without overlapping.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const ScreenRect& rect, const ScreenRect& area) {
    return rect.Left >= area.Left && rect.Top >= area.Top && rect.Right <= area.Right &&
           rect.Bottom <= area.Bottom;
}

// 0, 1, -1, 2, -2, ... up to `reach` either way.
std::vector<std::int32_t> NearestFirst(std::int32_t reach) {
    // The positive step goes first, which puts right before left and below before above.
    std::vector<std::int32_t> steps{0};
    for (std::int32_t i = 1; i <= reach; ++i) {
        steps.push_back(i);
        steps.push_back(-i);
    }
    return steps;
}

}  // namespace

NewClockPlacement NewClockPlace(const ScreenRect& adder, std::int32_t side,
                                const ScreenRect& knownWorkArea,
                                const std::vector<ScreenRect>& taken) {
    // Without a screen to ask (no display yet) nothing limits the places.
    constexpr std::int32_t kFar = 1 << 20;
    const ScreenRect workArea = knownWorkArea.Right > knownWorkArea.Left
                                    ? knownWorkArea
                                    : ScreenRect{-kFar, -kFar, kFar, kFar};
    // The larger of the two sizes keeps neighbours clear of the adder: 300 wide with side 246
    // steps 308.
    const std::int32_t stepX = std::max(adder.Right - adder.Left, side) + kNewClockGap;
    const std::int32_t stepY = std::max(adder.Bottom - adder.Top, side) + kNewClockGap;
    const auto reach = [](std::int32_t length, std::int32_t step) {
        // The extra step covers the division's remainder: 1920 / 254 + 1 gives 8. The cap of 64
        // bounds the search when the area is unlimited.
        return std::min(length / std::max(step, 1) + 1, std::int32_t{64});
    };
    const std::int32_t reachX = reach(workArea.Right - workArea.Left, stepX);
    const std::int32_t reachY = reach(workArea.Bottom - workArea.Top, stepY);
    for (const std::int32_t row : NearestFirst(reachY)) {
        for (const std::int32_t column : NearestFirst(reachX)) {
            if (row == 0 && column == 0) {
                continue;  // the adder's own place, whatever size it has
            }
            const ScreenRect place{adder.Left + column * stepX, adder.Top + row * stepY,
                                   adder.Left + column * stepX + side,
                                   adder.Top + row * stepY + side};
            if (!Inside(place, workArea) ||
                std::any_of(taken.begin(), taken.end(),
                            [&](const ScreenRect& other) { return Overlaps(place, other); })) {
                continue;
            }
            return {place.Left, place.Top};
        }
    }
    // The inner max keeps the clamp's upper bound from falling below its lower one when the area
    // is smaller than the clock, which then sits at the left or top edge. This place may cover
    // another clock.
    const std::int32_t left = std::clamp(adder.Left + stepX, workArea.Left,
                                         std::max(workArea.Left, workArea.Right - side));
    const std::int32_t top =
        std::clamp(adder.Top, workArea.Top, std::max(workArea.Top, workArea.Bottom - side));
    return {left, top};
}
