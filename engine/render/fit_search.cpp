#include "engine/render/fit_search.h"

namespace fv {

// The sizes tried are a few halvings while the text is far too wide, then
// half points down. Trying those half points one after another costs a
// layout each: a stored size of millions of points would take millions.
// A smaller size never measures larger, so the first half point that fits
// is found by bisection instead, with the same result.
std::int32_t FindFitSize(std::int32_t first, const std::function<FitTrial(std::int32_t)>& trial) {
    if (first < kSmallestFitSize) return first;
    std::int32_t n = first;
    FitTrial r = trial(n);
    while (!r.fits && r.too_wide) {
        std::int32_t next = n / 2;
        if (next < kSmallestFitSize) next *= 2;  // an odd size loses its last hundredth
        next -= kFitStep;
        if (next < kSmallestFitSize) return n;
        n = next;
        r = trial(n);
    }
    if (r.fits) return n;
    // n does not fit; the half points below it down to the smallest size
    // are n - k × kFitStep for k = 1 ... steps.
    const std::int32_t steps = (n - kSmallestFitSize) / kFitStep;
    if (steps == 0) return n;
    auto size = [&](std::int32_t k) { return n - k * kFitStep; };
    if (!trial(size(steps)).fits) return size(steps);
    std::int32_t low = 1, high = steps;  // size(high) fits
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (trial(size(middle)).fits)
            high = middle;
        else
            low = middle + 1;
    }
    return size(high);
}

}  // namespace fv
