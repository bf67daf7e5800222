#pragma once

#include <cstdint>
#include <vector>

#include "window/display_monitors.h"

// Where a clock added from another clock's manager page first stands, in pixels:
// beside the clock that adds it (`adder`), on its monitor (`workArea`), so that
// added clocks do not all open at the screen's corner, one over the other. The
// places lie on a grid through the adder's place, a face and a small gap apart:
// the adder's row first, to its right, then to its left, then the rows below and
// above, nearest first. The first place that lies wholly inside the work area
// and on none of `taken` (the adder and the other clocks) wins; with none free,
// the place just right of the adder, kept inside the work area. An empty work
// area (none known) limits nothing.
struct NewClockPlacement {
    std::int32_t Left = 0;
    std::int32_t Top = 0;

    friend bool operator==(const NewClockPlacement&, const NewClockPlacement&) = default;
};

inline constexpr std::int32_t kNewClockGap = 8;

NewClockPlacement NewClockPlace(const ScreenRect& adder, std::int32_t side,
                                const ScreenRect& workArea, const std::vector<ScreenRect>& taken);
