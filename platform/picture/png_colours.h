#pragma once
// PngColours: a PNG's samples, as the file stores them in a row, turned into
// the bitmap's pixels one at a time, as libpng's own transforms would turn a
// whole row: palettes and low depths expanded, 16-bit samples cut to their
// high byte, grey widened to RGB; with a background chunk, pixels made
// transparent (an alpha channel or a transparency chunk) composed against
// that colour (in linear light when the file's gamma asks for it); with a
// gamma chunk, samples corrected for a screen gamma of 2.2. Alpha that is
// left is dropped, not blended. Converting only the pixels a drawing shows
// leaves the cost of the others at that of their decompression.
//
// Made from the read and info structures once the header is read, before
// any transform is asked for (the rows are read as stored).

#include <array>
#include <cstdint>

#include <png.h>

namespace platform::picture {

class PngColours {
public:
    PngColours(png_const_structrp png, png_const_inforp info);
    // Pixel `i` of a stored row (of a pass, for an interlaced picture):
    // 0xFFRRGGBB.
    std::uint32_t Pixel(const std::uint8_t* row, std::uint32_t i) const;

private:
    struct Sample {
        std::uint32_t value[3];  // red, green, blue at the file's depth (8 or 16 bits)
        std::uint32_t alpha;     // at the same depth; the most when opaque
    };
    Sample Read(const std::uint8_t* row, std::uint32_t i) const;
    std::uint32_t Channel8(std::uint32_t value, std::uint32_t alpha, int c) const;
    std::uint32_t Channel16(std::uint32_t value, std::uint32_t alpha, int c) const;

    int colour_type_ = 0;
    int depth_ = 8;
    std::array<std::uint32_t, 256> palette_{};       // 0x00RRGGBB, black past the file's
    std::array<std::uint8_t, 256> palette_alpha_{};  // 255 past the transparency chunk
    bool has_transparent_colour_ = false;
    std::uint32_t transparent_[3] = {};  // grey or RGB, at the file's depth
    // Composition against the background chunk (only with transparency).
    bool compose_ = false;
    std::uint32_t back_[3] = {};    // on the screen
    std::uint32_t back_1_[3] = {};  // in linear light, where gamma tables are used
    // Gamma: whether libpng would build its tables, and their exponents.
    bool tables_ = false;
    double to_screen_ = 1, to_linear_ = 1, from_linear_ = 1;
    std::array<std::uint8_t, 256> gamma_{}, to_1_{}, from_1_{};
    std::array<std::uint32_t, 255> bounds_{};  // of the 16-bit table
};

}  // namespace platform::picture
