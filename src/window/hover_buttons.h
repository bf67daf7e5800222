#pragma once

#include <cstdint>

// HoverButton values.
inline constexpr std::int32_t kHoverAway = -1;
inline constexpr std::int32_t kHoverFace = 0;
inline constexpr std::int32_t kHoverClose = 1;
inline constexpr std::int32_t kHoverSettings = 2;
inline constexpr std::int32_t kHoverMove = 3;

// The button under a point of the window (client pixels). Every comparison is
// strict: the rows 42 and 63 and the column's left edge belong to no button.
std::int32_t HoverButtonAt(int x, int y, std::int32_t faceCenter);

// Whether a point of the window (client pixels) lies in the button column, as
// the hover timer tests it.
bool InButtonColumn(int x, int y, int windowSide);
