#pragma once
// External (user-defined) characters drawn from a glyph source's outlines:
// the outline of one character, quarter-turned for the writing direction
// and the character angle, added to the device context's open path inside
// the character's cell. The caller brackets it with BeginPath / EndPath and
// fills or strokes the path.
//
// Outline data (kind 3): a 20-byte block the drawing passes over, then
// polygons, each a header (its byte size, a type, the start point) and
// curve records (a type: 1 lines, any other cubic Bézier points; a point
// count; the points). Points are 16.16 fixed-point pairs, little-endian; y
// grows upwards from the cell's reference corner. Every size and count is
// checked against the data before it is used; a polygon that does not fit
// ends the drawing there.

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"
#include "platform/gdi/device_context.h"

namespace fv {

class CGlyphSource;

inline constexpr std::uint32_t kGlyphOutlineKind = 3;

// True when an outline was found and added. `code` is the character's
// UTF-16 unit, `style` the style flags (italic 1, bold 2).
bool DrawGlyph(platform::gdi::DeviceContext& dc, CGlyphSource& glyphs, std::uint32_t code, std::uint32_t style,
               const std::string& face_name, std::int32_t angle, std::int32_t direction, const Rect& cell);

// The quarter turn (0-3) of a glyph for a writing direction and a character
// angle in hundredths of a degree.
int GlyphQuarterTurn(std::int32_t direction, std::int32_t angle);

}  // namespace fv
