#pragma once
// Brushes of the device-context layer: solid, hatched and 8 × 8 monochrome
// patterns. A hatch paints its lines in the brush colour and its gaps in
// the background colour only when the background mode is opaque; a pattern
// paints its 0 bits in the text colour and its 1 bits in the background
// colour, whatever the mode. Both repeat every 8 device pixels from the
// brush origin.

#include <array>
#include <cstdint>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

enum BrushStyle : std::uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3 };

enum HatchStyle : std::uint32_t {
    HS_HORIZONTAL = 0,  // -----
    HS_VERTICAL = 1,    // |||||
    HS_FDIAGONAL = 2,   // \\\\\ (down from left to right)
    HS_BDIAGONAL = 3,   // ///// (up from left to right)
    HS_CROSS = 4,       // +++++
    HS_DIAGCROSS = 5,   // xxxxx
};

// Eight rows from the top, the most significant bit leftmost.
using PatternBits = std::array<std::uint8_t, 8>;

struct LogBrush {
    std::uint32_t style = BS_SOLID;
    ColorRef color = 0;  // solid and hatch colour
    std::uint32_t hatch = HS_HORIZONTAL;
    PatternBits pattern{};  // BS_PATTERN
    bool operator==(const LogBrush&) const = default;

    static LogBrush Solid(ColorRef color) { return LogBrush{BS_SOLID, color, HS_HORIZONTAL, {}}; }
    static LogBrush Null() { return LogBrush{BS_NULL, 0, HS_HORIZONTAL, {}}; }
    static LogBrush Hatch(std::uint32_t hatch, ColorRef color) { return LogBrush{BS_HATCHED, color, hatch, {}}; }
    static LogBrush Pattern(const PatternBits& bits) { return LogBrush{BS_PATTERN, 0, HS_HORIZONTAL, bits}; }
};

// The ink bits of a hatch style (1 = a line pixel), rows from the top;
// every row of an unknown style is empty.
PatternBits HatchBitsOf(std::uint32_t hatch);

}  // namespace platform::gdi
