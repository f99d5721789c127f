/*
 * Parses a leading signed decimal in 64 bits, capping the magnitude during the scan so that a
 * digit run of any length cannot overflow.
 */
#include "engine/model/core/decimal_text.h"

#include <limits>

#include "engine/model/core/coord_math.h"

namespace fv {

std::int32_t ReadLeadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The cap is 2^31 so that a negative result can reach the minimum exactly: "-2147483648" gives
    // -2147483648, while "2147483648" clamps to 2147483647.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;  // saturated; later digits cannot bring it back
    }
    return ClampToLong(negative ? -value : value);
}

}  // namespace fv
