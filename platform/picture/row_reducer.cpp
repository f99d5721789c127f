#include "platform/picture/row_reducer.h"

#include <utility>

namespace platform::picture {
namespace {

// The file index nearest the centre of reduced index `i` of `reduced`.
std::int32_t Nearest(std::int32_t i, std::int32_t reduced, std::int32_t side) {
    return static_cast<std::int32_t>((2 * static_cast<std::int64_t>(i) + 1) * side /
                                     (2 * static_cast<std::int64_t>(reduced)));
}

}  // namespace

std::int32_t ReducedSide(std::int32_t side, std::int32_t most) { return most > 0 && most < side ? most : side; }

RowReducer::RowReducer(std::int32_t width, std::int32_t height, PictureSize most, int direction, std::uint32_t fill)
    : file_width_(width), direction_(direction >= 2 && direction <= 4 ? direction : 1) {
    const std::int32_t w = ReducedSide(width, most.Width), h = ReducedSide(height, most.Height);
    width_ = w;
    height_ = h;
    const bool across = direction_ == 2 || direction_ == 4;
    dib_ = Dib::Filled(across ? h : w, across ? w : h, fill);
    dib_.FileWidth = width;
    dib_.FileHeight = height;
    row_of_.assign(static_cast<std::size_t>(height), -1);
    for (std::int32_t y = 0; y < h; ++y) row_of_[static_cast<std::size_t>(Nearest(y, h, height))] = y;
    column_from_.resize(static_cast<std::size_t>(w));
    for (std::int32_t x = 0; x < w; ++x) column_from_[static_cast<std::size_t>(x)] = Nearest(x, w, width);
}

// Clockwise, column x of row r lands in row x, column h-1-r; counter-
// clockwise in row w-1-x, column r; a half turn in row h-1-r, column w-1-x.
std::pair<std::ptrdiff_t, std::ptrdiff_t> RowReducer::Landing(std::ptrdiff_t r) const {
    const std::ptrdiff_t w = width_, h = height_;
    switch (direction_) {
    case 2: return {h - 1 - r, h};
    case 3: return {(h - 1 - r) * w + w - 1, -1};
    case 4: return {(w - 1) * h + r, -h};
    default: return {r * w, 1};
    }
}

Dib RowReducer::Take() { return std::exchange(dib_, Dib{}); }

}  // namespace platform::picture
