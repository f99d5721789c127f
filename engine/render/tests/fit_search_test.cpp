// The sizes shrinking to fit tries, on texts whose measured size grows in
// proportion to the font size: the size chosen is the one trying every half
// point from the stored size down would choose, and the number of sizes
// tried stays small whatever the stored size.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/render/fit_search.h"

namespace {

using fv::FindFitSize;
using fv::FitTrial;
using fv::kFitStep;
using fv::kSmallestFitSize;

// A text whose width and height grow with its font size: `width_fills` and
// `height_fills` are the sizes at which it is exactly as wide and as high
// as the box.
struct ProportionalText {
    std::int64_t width_fills;
    std::int64_t height_fills;
    FitTrial operator()(std::int32_t n) const {
        return FitTrial{n <= width_fills && n <= height_fills, n > 2 * width_fills};
    }
};

// Every size in turn, as the fit was first described: the first that
// fits, halving while the text is more than twice too wide, else the last.
std::int32_t TryingEverySize(std::int32_t first, const ProportionalText& text) {
    std::int32_t n = first, last = first;
    while (n >= kSmallestFitSize) {
        last = n;
        const FitTrial r = text(n);
        if (r.fits) break;
        if (r.too_wide) {
            n /= 2;
            if (n < kSmallestFitSize) n *= 2;
        }
        n -= kFitStep;
    }
    return last;
}

TEST(FitSearch, ChoosesWhatTryingEverySizeChoosesWithFewTrials) {
    struct Case {
        const char* what;
        std::int32_t first;
        ProportionalText text;
    };
    const Case cases[] = {
        {"fits at once", 1200, {2000, 2000}},
        {"a little too wide", 1200, {1000, 5000}},
        {"just too high: the half points from 1200 give 1150", 1200, {5000, 1199}},
        {"twice too wide halves first", 1250, {600, 5000}},
        {"ten times too wide", 1275, {127, 5000}},
        {"never fits: down to 3 points", 1200, {10, 5000}},
        {"too high at every size", 1200, {5000, 10}},
        {"first size the smallest", 300, {10, 5000}},
        {"first size just above the smallest", 349, {10, 5000}},
        {"a huge size, too high", 2'000'000'000, {INT_MAX, 1200}},
        {"a huge size, too wide", 2'000'000'000, {1200, INT_MAX}},
        {"the largest size, fits at 3 points", INT_MAX, {INT_MAX, 300}},
        {"the largest size, never fits", INT_MAX, {INT_MAX, 299}},
        {"the largest size, fits near the top", INT_MAX, {INT_MAX, INT_MAX - 1000}},
        {"the largest size, wide and high", INT_MAX, {1'000'000, 700'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int trials = 0;
        const std::int32_t chosen = FindFitSize(c.first, [&](std::int32_t n) {
            ++trials;
            EXPECT_GE(n, kSmallestFitSize);
            EXPECT_LE(n, c.first);
            return c.text(n);
        });
        EXPECT_EQ(chosen, TryingEverySize(c.first, c.text));
        // A binary search over the half points below the last halving.
        EXPECT_LE(trials, 70);
    }
}

}  // namespace
