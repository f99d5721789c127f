/*
 * Builds a whole 24-bit BMP in memory and writes it in one call: a 14-byte file header, a 40-byte
 * info header, then one padded pixel row after another.
 */
#pragma once
// A picture file for the forms of the tests and the benchmark.
#include <cstdint>
#include <filesystem>
#include <string>

#include "testsupport/testsupport.h"

namespace fv::testing {

// A 24-bit BMP of one colour (0x00BBGGRR), `width` × `height` pixels.
inline void WriteBmp(const std::filesystem::path& file, int width, int height, std::uint32_t color) {
    // Each pixel row is padded to a multiple of 4 bytes. A width of 5 gives 15 bytes, which rounds
    // up to 16.
    const int row = (width * 3 + 3) / 4 * 4;
    std::string bytes(54 + static_cast<std::size_t>(row) * height, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size counts the 54 header bytes plus every padded row.
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    // BMP keeps blue, green, red in that order, so the low byte of `color` goes last. The padding
    // bytes at the end of each row stay zero.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
            bytes[at] = static_cast<char>((color >> 16) & 0xFF);
            bytes[at + 1] = static_cast<char>((color >> 8) & 0xFF);
            bytes[at + 2] = static_cast<char>(color & 0xFF);
        }
    testsupport::write_file(file, bytes);
}

}  // namespace fv::testing
