#include "app/core/reports/shrink_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvane {

namespace {

// The engine's form units: 1/1440000 inch, 20000 to the point. The forms
// store their boxes rounded to whole units.
constexpr double kUnitsPerMm = 1440000 / 25.4;
constexpr double kUnitsPerPoint = 20000;

std::int64_t units(double mm) { return std::llround(mm * kUnitsPerMm); }

}  // namespace

int Shrink_Field_Most(const Shrink_Field& field, double points) {
    const auto font = static_cast<std::int64_t>(std::llround(points * kUnitsPerPoint));
    if (font <= 0) return 0;
    const std::int64_t per_line = units(field.width_mm) * 2 / font;
    // Lines of one font height each; the last may end one unit past the box.
    const std::int64_t lines = field.wraps ? std::max<std::int64_t>(1, (units(field.height_mm) + 1) / font) : 1;
    const std::int64_t most = lines == 1 ? per_line : lines * (per_line - 1);
    return static_cast<int>(std::max<std::int64_t>(most, 0));
}

}  // namespace orvane
