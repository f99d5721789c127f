#pragma once
// The brush of a fill-pattern code: solid, one of the six dot patterns,
// one of the six hatches, or none (also for the gradient codes, which are
// painted in bands instead).

#include <cstdint>

#include "engine/render/pattern_bitmaps.h"
#include "platform/gdi/brush.h"

namespace fv {

enum FillCode : int {
    kFillCodeNone = 0,
    kFillCodeSolid = 1,
    kFillCodeFirstPattern = 2,  // 2-7: the dot patterns
    kFillCodeFirstHatch = 8,    // 8-13: horizontal, vertical, forward and backward diagonal, cross, diagonal cross
    kFillCodeLastHatch = 13,
    kFillCodeFirstGradient = 100,  // 100-121: the gradients
    kFillCodeLastGradient = 121,
};

platform::gdi::LogBrush CreateFillBrush(int code, std::uint32_t color, const CPatternBitmaps& patterns);

}  // namespace fv
