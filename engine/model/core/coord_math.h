#pragma once
// Arithmetic on form coordinates that stays defined for every 32-bit value:
// sums and products are taken in 64 bits or doubles and brought back into
// the 32-bit range by saturation, so a damaged file's coordinates give odd
// shapes, never undefined results.

#include <cstdint>

#include "engine/base/geometry.h"

namespace fv {

// The 64-bit value saturated into 32 bits.
std::int32_t ClampToLong(std::int64_t value);

// a + b, saturated.
inline std::int32_t AddCoord(std::int32_t a, std::int64_t b) { return ClampToLong(a + b); }

// Moves every edge outwards by d (inwards for a negative d), saturated.
Rect InflatedRect(const Rect& rect, std::int64_t d);
// The rectangle with its edges in order (left ≤ right, top ≤ bottom).
Rect NormalizedRect(Rect rect);

// Whether the two rectangles share an area (right and bottom edges
// exclusive, so rectangles that only touch do not).
bool RectsIntersect(const Rect& a, const Rect& b);
// A rectangle that stands for a single point: right equal to left and
// bottom equal to top.
inline bool IsSinglePoint(const Rect& r) { return r.right == r.left && r.bottom == r.top; }

}  // namespace fv
