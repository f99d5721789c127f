/*
 * Saturating rectangle helpers: inflation moves every edge through AddCoord, so edges stop at the
 * 32-bit limits. The intersection test compares the larger left and top with the smaller right and
 * bottom, strictly.
 */
#include "engine/model/core/coord_math.h"

#include <algorithm>
#include <limits>

namespace fv {

std::int32_t ClampToLong(std::int64_t value) {
    // The clamp happens in 64 bits before narrowing, so 2147483648 becomes 2147483647 instead of
    // wrapping to a negative value.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

Rect InflatedRect(const Rect& rect, std::int64_t d) {
    return {AddCoord(rect.left, -d), AddCoord(rect.top, -d), AddCoord(rect.right, d), AddCoord(rect.bottom, d)};
}

Rect NormalizedRect(Rect rect) {
    rect.Normalize();
    return rect;
}

bool RectsIntersect(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace fv
