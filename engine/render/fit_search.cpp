#include "engine/render/fit_search.h"

namespace fv {

std::int32_t FindFitSize(std::int32_t first, const std::function<FitTrial(std::int32_t)>& trial) {
    std::int32_t n = first, last = first;
    while (n >= kSmallestFitSize) {
        last = n;
        const FitTrial r = trial(n);
        if (r.fits) break;
        if (r.too_wide) {
            n /= 2;
            if (n < kSmallestFitSize) n *= 2;
        }
        n -= kFitStep;
    }
    return last;
}

}  // namespace fv
