#pragma once
// Placing a sized pattern on the device: the start position, the reading
// direction and the bar span across it give one rectangle per bar.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/barcode/oned/barcode1d_pattern.h"
#include "engine/barcode/oned/barcode1d_sizing.h"
#include "engine/base/geometry.h"

namespace fv::barcode1d {

struct LayoutOrigin {
    std::int32_t direction = 1;
    std::int64_t along = 0;   // start of the symbol along the reading direction, pixels
    std::int64_t across = 0;  // the symbol's top edge across it, pixels
};

struct LayoutResult {
    std::int32_t barCount = 0;
    std::int64_t length = 0;  // |end − start| in pixels
    bool fits = true;         // every rectangle lies in the 32-bit range
};

// Walks the elements: bars give rectangles (appended to `bars` when it is
// not null), spaces only advance.
LayoutResult LayoutPattern(const BarcodePattern& pattern, const ElementSizes& sizes, const LayoutOrigin& origin,
                           std::vector<Rect>* bars);

// How often each kind of element occurs in a pattern: all that the length
// of a layout depends on, since every element advances by the size of its
// kind.
struct PatternCensus {
    std::array<std::int64_t, kBarWidthKinds> bars{};
    std::array<std::int64_t, kBarWidthKinds> spaces{};
    std::int32_t barCount = 0;
};
PatternCensus TakeCensus(const BarcodePattern& pattern);

// What LayoutPattern answers without `bars`, from the census: the length in
// a few multiplications. The fit is decided from bounds of the coordinates
// the bars can reach; only when those leave the 32-bit range are the
// elements walked, so the answer is always LayoutPattern's.
LayoutResult MeasurePattern(const BarcodePattern& pattern, const PatternCensus& census, const ElementSizes& sizes,
                            const LayoutOrigin& origin);

}  // namespace fv::barcode1d
