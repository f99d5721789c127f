#pragma once
// Numbers at the start of a text, read the way the C library's atoi reads
// them: leading blanks, an optional sign, then decimal digits up to the
// first other character; 0 when there are none. Used where names and
// version texts end or consist of numbers.

#include <cstdint>
#include <string_view>

namespace fv {

// The number, saturated into 32 bits (atoi's overflow is left undefined).
std::int32_t ReadLeadingDecimal(std::string_view text);

}  // namespace fv
