#pragma once
// The run-length coded rows of a bitmap (RLE8 on 8-bit, RLE4 on 4-bit
// bitmaps), decoded into a RowReducer as the device draws them: encoded runs
// of one index (two alternating nibbles in RLE4), absolute runs of their own
// indices (padded to a 16-bit word), and the escapes end of line, end of
// bitmap and delta (a move right and up). Rows go from the bottom up.
//
// A pixel no run paints (skipped by an end of line, a delta, the end of the
// bitmap or of the data) is left as the device had it: transparent here.
// Nothing leaves its row: a run past the row's end keeps only what fits,
// a delta past it stops at the end, and commands past the top row are not
// read. Data that ends inside a run, or without an end of bitmap, keeps
// what was painted. The work is that of the commands the data holds (each
// paints at most 255 pixels), never that of the picture's claimed size.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/picture/row_reducer.h"

namespace platform::picture {

// The value of a pixel no run paints.
inline constexpr std::uint32_t kSkippedPixel = 0x00000000u;

// `bits_per_pixel`: 8 or 4. Indices past `palette` paint opaque black.
void DecodeRunLength(std::span<const std::uint8_t> bits, int bits_per_pixel, std::int32_t width, std::int32_t height,
                     const std::vector<std::uint32_t>& palette, RowReducer& reducer);

}  // namespace platform::picture
