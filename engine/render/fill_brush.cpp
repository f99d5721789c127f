/*
 * Tries the solid code, then any pattern bitmap the table holds for the code, then the hatch
 * range, and gives a null brush for everything else (0 and the gradient codes included).
 */
#include "engine/render/fill_brush.h"

namespace fv {

namespace gdi = platform::gdi;

gdi::LogBrush CreateFillBrush(int code, std::uint32_t color, const CPatternBitmaps& patterns) {
    if (code == kFillCodeSolid) return gdi::LogBrush::Solid(color);
    if (const gdi::PatternBits* bits = patterns.Get(code)) return gdi::LogBrush::Pattern(*bits);
    if (code >= kFillCodeFirstHatch && code <= kFillCodeLastHatch) {
        constexpr std::uint32_t kHatches[] = {gdi::HS_HORIZONTAL, gdi::HS_VERTICAL, gdi::HS_FDIAGONAL,
                                              gdi::HS_BDIAGONAL,  gdi::HS_CROSS,    gdi::HS_DIAGCROSS};
        // For example, code 10 gives kHatches[2], the forward diagonal.
        return gdi::LogBrush::Hatch(kHatches[code - kFillCodeFirstHatch], color);
    }
    return gdi::LogBrush::Null();
}

}  // namespace fv
