#pragma once
// CPatternBitmaps: the six 8 × 8 dot patterns of the fill-pattern codes 2
// to 7, from a checkerboard (half ink) down to no ink at all. A 0 bit
// paints the fill colour (the device's text colour), a 1 bit the back
// colour (its background colour). Made once per process, on the first
// renderer, and shared by every renderer after it.

#include <array>

#include "platform/gdi/brush.h"

namespace fv {

class CPatternBitmaps {
public:
    static constexpr int kFirstCode = 2;
    static constexpr int kLastCode = 7;

    static const CPatternBitmaps& Instance();
    // The bitmap of a code 2-7; null for any other code.
    const platform::gdi::PatternBits* Get(int code) const;

private:
    CPatternBitmaps();
    std::array<platform::gdi::PatternBits, kLastCode - kFirstCode + 1> bitmaps_;
};

}  // namespace fv
