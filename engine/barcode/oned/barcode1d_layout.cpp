#include "engine/barcode/oned/barcode1d_layout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace fv::barcode1d {
namespace {

// Offsets of a bar from the symbol's top edge, by its span kind. A
// semi-long bar covers the centred timing band and the rest on its side.
std::pair<std::int64_t, std::int64_t> SpanOffsets(BarSpan span, const ElementSizes& s) {
    const std::int64_t timingTop = (s.span - s.timing) / 2;
    const std::int64_t timingBottom = timingTop + s.timing;
    switch (span) {
    case BarSpan::kUpper: return {0, timingBottom};
    case BarSpan::kLower: return {timingTop, s.span};
    case BarSpan::kTiming: return {timingTop, timingBottom};
    default: return {0, s.span};
    }
}

bool InRange(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

struct WideRect {
    std::int64_t left, top, right, bottom;
    bool Fits() const { return InRange(left) && InRange(top) && InRange(right) && InRange(bottom); }
    Rect ToRect() const {
        return Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
                    static_cast<std::int32_t>(bottom)};
    }
};

// The rectangle of a bar of drawn width `draw` at position p. Directions 3
// and 4 run backwards, so the bar ends at p. The symbol's top edge faces up
// in direction 1, left in 4, right in 2 and down in 3: across offsets run
// away from it.
WideRect BarRect(std::int32_t dir, std::int64_t p, std::int64_t draw, std::int64_t across,
                 std::pair<std::int64_t, std::int64_t> offsets) {
    const bool mirrored = dir == 2 || dir == 3;
    const std::int64_t a = mirrored ? across - offsets.second : across + offsets.first;
    const std::int64_t b = mirrored ? across - offsets.first : across + offsets.second;
    switch (dir) {
    case 2: return {a, p, b, p + draw};
    case 3: return {p - draw, a, p, b};
    case 4: return {a, p - draw, b, p};
    default: return {p, a, p + draw, b};
    }
}

}  // namespace

LayoutResult LayoutPattern(const BarcodePattern& pattern, const ElementSizes& sizes, const LayoutOrigin& origin,
                           std::vector<Rect>* bars) {
    const std::int64_t sign = origin.direction == 3 || origin.direction == 4 ? -1 : 1;
    LayoutResult result;
    std::int64_t p = origin.along;
    for (const BarElement& e : pattern.elements) {
        const auto w = static_cast<std::size_t>(e.width);
        if (!e.isBar) {
            p += sign * sizes.spaceAdvance[w];
            continue;
        }
        ++result.barCount;
        const WideRect r = BarRect(origin.direction, p, sizes.barDraw[w], origin.across, SpanOffsets(e.span, sizes));
        if (!r.Fits()) result.fits = false;
        if (bars) bars->push_back(r.ToRect());
        p += sign * sizes.barAdvance[w];
    }
    result.length = p >= origin.along ? p - origin.along : origin.along - p;
    if (!InRange(p)) result.fits = false;
    return result;
}

PatternCensus TakeCensus(const BarcodePattern& pattern) {
    PatternCensus census;
    for (const BarElement& e : pattern.elements) {
        const auto w = static_cast<std::size_t>(e.width);
        if (e.isBar) {
            ++census.bars[w];
            ++census.barCount;
        } else {
            ++census.spaces[w];
        }
    }
    return census;
}

LayoutResult MeasurePattern(const BarcodePattern& pattern, const PatternCensus& census, const ElementSizes& sizes,
                            const LayoutOrigin& origin) {
    LayoutResult result;
    result.barCount = census.barCount;
    std::int64_t widestBar = 0;
    for (std::size_t w = 0; w < census.bars.size(); ++w) {
        result.length += census.bars[w] * sizes.barAdvance[w] + census.spaces[w] * sizes.spaceAdvance[w];
        if (census.bars[w] > 0) widestBar = std::max(widestBar, sizes.barDraw[w]);
    }
    // Advances never go backwards, so every coordinate along the symbol lies
    // between the start and the end plus the widest bar; across it, no
    // farther from the top edge than the span or the timing band reaches.
    const std::int64_t sign = origin.direction == 3 || origin.direction == 4 ? -1 : 1;
    const std::int64_t timingTop = (sizes.span - sizes.timing) / 2;
    const std::int64_t reach =
        std::max({std::abs(sizes.span), std::abs(timingTop), std::abs(timingTop + sizes.timing)});
    const bool inside = InRange(origin.along) && InRange(origin.along + sign * (result.length + widestBar)) &&
                        InRange(origin.across - reach) && InRange(origin.across + reach);
    return inside ? result : LayoutPattern(pattern, sizes, origin, nullptr);
}

}  // namespace fv::barcode1d
