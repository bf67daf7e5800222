/*
 * Maps a window point to the face or to one of three buttons stacked along the right edge, by
 * integer comparisons alone.
 */
#include "window/hover_buttons.h"

namespace {
constexpr int kColumnWidth = 21;
constexpr int kColumnTop = 21;
constexpr int kButtonHeight = 21;
}  // namespace

std::int32_t HoverButtonAt(int x, int y, std::int32_t faceCenter) {
    if (x <= 2 * faceCenter - kColumnWidth) {
        return kHoverFace;
    }
    for (std::int32_t button = kHoverClose; button <= kHoverMove; ++button) {
        // Button 2 has its top at 42, so it takes y from 43 to 62.
        const int top = kColumnTop + (button - 1) * kButtonHeight;
        if (y > top && y < top + kButtonHeight) {
            return button;
        }
    }
    return kHoverFace;
}

bool InButtonColumn(int x, int y, int windowSide) {
    return x > windowSide - kColumnWidth && y > kColumnTop && y < kColumnTop + 3 * kButtonHeight;
}
