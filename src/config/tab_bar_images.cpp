/*
 * Builds the two small bar pictures of the tab strip from run-length tables written in the code.
 * Each function lists its rows from top to bottom, and FromRuns expands them into ARGB pixels.
 */
#include "config/tab_bar_images.h"

#include <initializer_list>

namespace {

// One run of a row: `count` pixels of one colour (0xRRGGBB), or clear.
struct Run {
    std::uint32_t Rgb;
    int Count;
    bool Clear = false;
};

// One clear pixel, used at both ends of a first row to round the bar's upper corners.
constexpr Run kClear{0, 1, true};

using Row = std::initializer_list<Run>;

// The height follows from the number of rows, but the width is fixed, so the counts of each row
// must add up to 88, as in 1 + 1 + 1 + 82 + 1 + 1 + 1.
TabBarImage FromRuns(std::initializer_list<Row> rows) {
    TabBarImage image{kTabBarImageWidth, static_cast<int>(rows.size()), {}};
    for (const Row& row : rows) {
        for (const Run& run : row) {
            for (int i = 0; i < run.Count; ++i) {
                // Coloured pixels get full opacity in the top byte; for a clear run Rgb is
                // ignored.
                image.Pixels.push_back(run.Clear ? 0u : 0xFF000000u | run.Rgb);
            }
        }
    }
    return image;
}

}  // namespace

TabBarImage HoverBarImage() {
    return FromRuns({
        {kClear,
         {0xE1C68E, 1},
         {0xEB972E, 1},
         {0xE68B2C, 82},
         {0xE4973C, 1},
         {0xDDC28D, 1},
         kClear},
        {{0xE1C68E, 1},
         {0xEE9F31, 1},
         {0xF9B838, 1},
         {0xFFC83C, 82},
         {0xFBBE39, 1},
         {0xEE9F31, 1},
         {0xE1C68E, 1}},
        {{0xDDA153, 1}, {0xF9B838, 1}, {0xFFC73C, 84}, {0xF9B838, 1}, {0xDDA153, 1}},
    });
}

TabBarImage SelectionBarImage() {
    return FromRuns({
        {kClear,
         {0x54B2FC, 1},
         {0x0432FC, 1},
         {0x0426FC, 82},
         {0x0432FC, 1},
         {0x54B2FC, 1},
         kClear},
        {{0x2C9EFC, 1},
         {0x043AFC, 1},
         {0x0452FC, 1},
         {0x0462FC, 82},
         {0x045AFC, 1},
         {0x043AFC, 1},
         {0x2C9EFC, 1}},
        {{0x043AFC, 1}, {0x0452FC, 1}, {0x0462FC, 84}, {0x0452FC, 1}, {0x043AFC, 1}},
        {{0x043AFC, 1}, {0x0462FC, 86}, {0x043AFC, 1}},
    });
}
