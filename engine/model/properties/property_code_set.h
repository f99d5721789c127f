#pragma once
// The property codes a class offers (HasProperty), written as ranges.

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace fv {

struct PropertyCodeRange {
    std::uint16_t first;
    std::uint16_t last;  // inclusive
};

inline bool IsInCodeRanges(std::uint16_t code, std::initializer_list<PropertyCodeRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [code](const PropertyCodeRange& r) { return r.first <= code && code <= r.last; });
}

}  // namespace fv
