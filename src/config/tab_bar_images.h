#pragma once

#include <cstdint>
#include <vector>

// The tab strip's two bars as ARGB pixels, row after row, 88 wide: the orange
// hover bar (3 rows) and the blue selection bar (4 rows). Both are drawn
// stretched to their bar's size.
inline constexpr int kTabBarImageWidth = 88;

struct TabBarImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0 is a clear pixel
};

TabBarImage HoverBarImage();
TabBarImage SelectionBarImage();
