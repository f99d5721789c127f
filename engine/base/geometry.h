#pragma once
// Points, sizes and rectangles of the model, in 32-bit form units (or device
// units where a caller says so). A rectangle's right and bottom edges are
// exclusive, as the renderer treats them.

#include <cstdint>
#include <utility>

namespace fv {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    // Swaps the edges of a turned-over rectangle.
    void Normalize() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace fv
