#pragma once
// Pens of the device-context layer. Every pen is a geometric pen: its width
// is in logical units, it has end caps and joins, and it is never drawn
// thinner than one device pixel. Dashed styles draw the dash patterns
// below on every surface, so a dashed line looks the same in an image, a
// PDF page and on paper.

#include <cstdint>
#include <span>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

enum PenStyle : std::uint32_t {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_STYLE_MASK = 0xF,
};

// End caps and joins, the bits the model stores in an object's pen end cap
// and pen join. Any other value draws round.
enum PenEndCap : std::uint32_t { PS_ENDCAP_ROUND = 0, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200 };
enum PenJoin : std::uint32_t { PS_JOIN_ROUND = 0, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000 };

struct LogPen {
    std::uint32_t style = PS_SOLID;  // a PenStyle; an unknown style draws solid
    std::int32_t width = 1;          // logical units; under one device pixel draws one
    ColorRef color = 0;
    std::uint32_t end_cap = PS_ENDCAP_ROUND;
    std::uint32_t join = PS_JOIN_ROUND;
    bool operator==(const LogPen&) const = default;
};

// The dash pattern of a style in multiples of the pen width, entries
// alternately drawn and skipped; empty for solid and null pens. A dot
// (0.01 of the width) of a one-pixel pen is one pixel long.
std::span<const double> DashPatternOf(std::uint32_t style);

}  // namespace platform::gdi
