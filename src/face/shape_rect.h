#pragma once

#include <cstdint>

// One rectangle of a window shape, in native pixels relative to the window's
// top-left corner; laid out as the X protocol's RECTANGLE so a list of them is
// sent as it is.
struct ShapeRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    friend bool operator==(const ShapeRect&, const ShapeRect&) = default;
};
