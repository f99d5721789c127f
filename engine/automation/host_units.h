#pragma once
// Lengths and font sizes as the automation objects take and give them: in
// the unit the host chose for the drawing control (a unit id of
// engine/base/units.h), converted to and from the model's form units and
// hundredths of a point. Every refusal is the automation error of the
// value (message 20040 for lengths, 20043 for font sizes).

#include <cstdint>

namespace fv {

class FvLayer;

// The largest magnitude a length of a form may have, in form units.
inline constexpr std::int64_t kMaxFormCoordinate = 1700787401;

// Form units to the host's unit (rounded half away from zero).
std::int32_t FormUnitsToHost(std::int32_t form_units, int host_unit);
// The host's unit to form units, then the coordinate check: within
// ±kMaxFormCoordinate and, unless `allow_negative`, not negative.
std::int32_t HostToFormUnits(double value, int host_unit, bool allow_negative);
void CheckCoordinate(std::int64_t form_units, bool allow_negative);

// Font sizes: the model keeps 1/100 point. A height must come to 1 …
// 30000, a width to 0 … 30000 (0: the default width).
std::int32_t FontSizeToHost(std::int32_t hundredths_of_point, int host_unit);
std::int32_t HostToFontSize(double value, int host_unit, bool allow_zero);

// Positions and sizes on the character grid of an LP-mode layer: a count of
// columns (x) or rows (y) times the layer's column width or row height.
// Reading rounds half away from zero and gives 0 for a layer without grid.
std::int32_t FormUnitsToGrid(std::int32_t form_units, const FvLayer& layer, bool x);
std::int32_t GridToFormUnits(std::int32_t cells, const FvLayer& layer, bool x);

}  // namespace fv
