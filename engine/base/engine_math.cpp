/*
 * Converts doubles to 32-bit integers with saturation, turns pixels into form units, and gives the
 * byte length of a code-page-932 character.
 */
#include "engine/base/engine_math.h"

#include <cmath>
#include <limits>

#include "platform/text/cp932.h"

namespace fv {

std::int32_t TruncateToLong(double x) {
    // Tested before the range checks, since NaN fails every comparison and would otherwise reach
    // the cast.
    if (std::isnan(x)) return 0;
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);
}

// Shifts by a half, then truncates: 2.5 becomes 3.0 and then 3, and -2.5 becomes -3.0 and then -3.
std::int32_t RoundToLong(double x) { return TruncateToLong(x > 0 ? x + 0.5 : x - 0.5); }

std::int32_t PixelsToFormUnits(std::int32_t pixels, std::int32_t dpi) {
    if (dpi == 0) return 0;
    // 96 pixels at 96 dpi give 96 × 1440 ÷ 96 × 1000 = 1,440,000.
    return TruncateToLong(pixels * 1440.0 / dpi * 1000.0);
}

bool GetMbcsCharLength(std::uint8_t byte, int& length) {
    const bool lead = platform::text::is_lead_byte(byte);
    length = lead ? 2 : 1;
    return lead;
}

const std::int32_t* BoolValuePtr(bool value) {
    // These are function-local statics, so the returned pointer stays valid for the life of the
    // program.
    static const std::int32_t one = 1;
    static const std::int32_t zero = 0;
    return value ? &one : &zero;
}

}  // namespace fv
