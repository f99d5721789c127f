#pragma once
// The font sizes shrinking to fit tries. A text asked to fit its box is
// tried at sizes going down by half a point from its stored half-width
// height, never below 3 points; a trial that finds the text more than twice
// as wide as the box halves the size first. The size chosen is the first
// tried that fits, or the last tried when none does.

#include <cstdint>
#include <functional>

namespace fv {

// Shrinking stops at 3 points and goes by half points (font sizes are
// hundredths of a point).
inline constexpr std::int32_t kSmallestFitSize = 300;
inline constexpr std::int32_t kFitStep = 50;

// What one trial size gives.
struct FitTrial {
    bool fits = false;      // the text and its margins fit the box
    bool too_wide = false;  // the text alone is more than twice the box's width
};

// The size chosen from `first` (at least kSmallestFitSize), measuring
// each size it tries with `trial`.
std::int32_t FindFitSize(std::int32_t first, const std::function<FitTrial(std::int32_t)>& trial);

}  // namespace fv
