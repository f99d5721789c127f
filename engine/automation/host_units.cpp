/*
 * Converts lengths and font sizes between the host's unit and the model's form units or hundredths
 * of a point. Each conversion the unit table refuses, and each result out of range, becomes an
 * automation error. Non-finite doubles are refused before any conversion, and range checks run on
 * the converted value.
 */
#include "engine/automation/host_units.h"

#include <cmath>

#include "engine/automation/object_error.h"
#include "engine/base/app_exception.h"
#include "engine/base/engine_math.h"
#include "engine/base/units.h"
#include "engine/model/form/fv_layer.h"

namespace fv {

namespace {

constexpr std::int32_t kMaxFontSize = 30000;

// A conversion the unit table refuses (an overflow of the 32-bit range, or
// a value that is no number) is a bad length to the host.
template <class Convert>
std::int32_t Converted(Convert convert, std::uint32_t message) {
    // Any CAppException from the conversion becomes kErrInvalidValue with the given message.
    // RaiseObjectError never returns, so the catch needs no return of its own.
    try {
        return convert();
    } catch (const CAppException&) {
        RaiseObjectError(kErrInvalidValue, message);
    }
}

bool IsNumber(double value) { return std::isfinite(value); }

}  // namespace

std::int32_t FormUnitsToHost(std::int32_t form_units, int host_unit) {
    return Converted([&] { return FormUnitsToUnit(form_units, host_unit, true); }, kMsgLength);
}

std::int32_t HostToFormUnits(double value, int host_unit, bool allow_negative) {
    if (!IsNumber(value)) RaiseObjectError(kErrInvalidValue, kMsgLength);
    const std::int32_t form_units = Converted([&] { return UnitToFormUnits(value, host_unit, true); }, kMsgLength);
    // The limit is checked on the converted value, so it holds in form units whatever the host's
    // unit.
    CheckCoordinate(form_units, allow_negative);
    return form_units;
}

void CheckCoordinate(std::int64_t form_units, bool allow_negative) {
    // The int64 parameter lets GridToFormUnits check a product before narrowing it to 32 bits.
    if ((form_units < 0 && !allow_negative) || form_units > kMaxFormCoordinate || form_units < -kMaxFormCoordinate)
        RaiseObjectError(kErrInvalidValue, kMsgLength);
}

std::int32_t FontSizeToHost(std::int32_t hundredths_of_point, int host_unit) {
    return Converted([&] { return ConvertUnits(host_unit, hundredths_of_point, kUnitPoint100, true); }, kMsgLength);
}

std::int32_t HostToFontSize(double value, int host_unit, bool allow_zero) {
    if (!IsNumber(value)) RaiseObjectError(kErrInvalidValue, kMsgFontSize);
    const std::int32_t size =
        Converted([&] { return ConvertUnits(kUnitPoint100, value, host_unit, true); }, kMsgLength);
    // Example: a converted size of 0 passes only with allow_zero, as for a width. A size of 30001
    // is refused either way.
    if (size > kMaxFontSize || size < (allow_zero ? 0 : 1)) RaiseObjectError(kErrInvalidValue, kMsgFontSize);
    return size;
}

std::int32_t FormUnitsToGrid(std::int32_t form_units, const FvLayer& layer, bool x) {
    const std::int32_t spacing = x ? layer.GridSpacingX : layer.GridSpacingY;
    // A layer without spacing on that axis gives 0 instead of dividing by zero.
    if (spacing == 0) return 0;
    return RoundToLong(static_cast<double>(form_units) / spacing);
}

std::int32_t GridToFormUnits(std::int32_t cells, const FvLayer& layer, bool x) {
    // The product is formed in 64 bits. For example, 2,000,000 cells times a spacing of 1000 is
    // 2,000,000,000, above kMaxFormCoordinate, so it is refused instead of wrapping.
    const std::int64_t form_units = static_cast<std::int64_t>(cells) * (x ? layer.GridSpacingX : layer.GridSpacingY);
    CheckCoordinate(form_units, true);
    return static_cast<std::int32_t>(form_units);
}

}  // namespace fv
