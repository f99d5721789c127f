#pragma once
// The vocabulary of the device-context layer: colours as 0x00BBGGRR
// integers, integer points and rectangles in logical units, and the
// numbered modes and styles the report engine passes to a device context.
// No Qt here: colours turn into Qt's only where the layer paints.

#include <cstdint>

namespace platform::gdi {

// 0x00BBGGRR, red in the low byte.
using ColorRef = std::uint32_t;

constexpr ColorRef RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorRef{r} | ColorRef{g} << 8 | ColorRef{b} << 16;
}
constexpr std::uint8_t GetRValue(ColorRef c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(ColorRef c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(ColorRef c) { return static_cast<std::uint8_t>(c >> 16); }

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

// Right and bottom edges are exclusive wherever a rectangle is filled.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

// Mapping modes: one logical unit is one pixel, or the window and viewport
// extents scale each axis on its own.
enum MapMode : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };

// Background mode: whether hatch gaps (and, later, text cells) are painted
// in the background colour.
enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };

// Polygon fill rules.
enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };

// How a clipping path or rectangle combines with the clipping in force.
enum RegionMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// Answers of GetClipBox.
enum RegionKind : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// Point types of a path read back with GetPath; PT_CLOSEFIGURE is added to
// the last point of a closed figure.
enum PathPointType : std::uint8_t { PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6 };

// Text alignment flags: where the reference point of a text output lies,
// vertically (top, bottom or baseline) and along the text.
enum TextAlign : int {
    TA_TOP = 0,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

}  // namespace platform::gdi
