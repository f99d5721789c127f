/*
 * Turns a requested length in form units and a resolution into whole-pixel widths.
 * SizeLinearBarcode chooses a family from the encoder type, derives a target narrow module in
 * hundredths of a millimetre from the width and L, and raises it to the family minimum. It then
 * converts the module to pixels and fills draw and advance widths either for narrow, wide and gap
 * or for 1-4 modules and the zero edge. Detail mode with a nonzero first list entry takes the
 * widths from the list instead, and easy mode adds the list's first entry as a correction once the
 * module is wide enough. SizeCustomerBarcode derives its sizes from the bar span, and both
 * functions read `widths` without a null check.
 */
#include "engine/barcode/oned/barcode1d_sizing.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/base/engine_math.h"

namespace fv::barcode1d {
namespace {

// Matches the 1,440,000 form units per inch that FormUnitsToPixels divides by.
constexpr double kHundredthMmPerFormUnit = 0.0017638888888888888;  // 25.4 / 14,400,000 × 1000

enum class Family { kCode39, kCode39FullAscii, kNw7, kItf, kJan13, kJan8, kUpcA, kUpcE, kCode128 };

Family FamilyOf(std::int32_t type) {
    switch (type) {
    case kBarcodeCode39: return Family::kCode39;
    case kBarcodeCode39FullAscii: return Family::kCode39FullAscii;
    case kBarcodeNw7: return Family::kNw7;
    case kBarcodeItf: return Family::kItf;
    case kBarcodeJan13: return Family::kJan13;
    case kBarcodeJan8: return Family::kJan8;
    case kBarcodeUpcA: return Family::kUpcA;
    case kBarcodeUpcE: return Family::kUpcE;
    // Every other type, Code 128 and EAN-128 included, is sized as Code 128.
    default: return Family::kCode128;
    }
}

bool IsTwoWidth(Family f) {
    return f == Family::kCode39 || f == Family::kCode39FullAscii || f == Family::kNw7 || f == Family::kItf;
}

// Target narrow-module width (hundredths of a millimetre) before the minimum.
double TargetModule(Family f, double w, double l, double c0) {
    switch (f) {
    case Family::kCode39:
    case Family::kCode39FullAscii: {
        const double x = w / (l * (18 + c0));
        // Example: w = 1000, L = 1, c0 = 0 gives 1000 / 18 ≈ 55.6, which is above 45, so the
        // module becomes (1000 − 0) / 15 ≈ 66.7.
        return x > 45 ? (w - 135 * (l - 1)) / (15 * l) : x;
    }
    // Example: w = 1000, L = 10, c0 = 0 gives 1000 / 142 ≈ 7.04, so MinimumModule's 19 is used
    // instead.
    case Family::kNw7: return w / (l * (14 + c0) + 2);
    case Family::kItf: return w / (l * (9 + c0) + 8);
    case Family::kJan13:
    case Family::kUpcA: return w / 95;
    case Family::kJan8: return w / 67;
    case Family::kUpcE: return w / 51;
    case Family::kCode128: return w / (11 * l + 13);
    }
    return 0;
}

double MinimumModule(Family f) {
    switch (f) {
    case Family::kCode39: return 19;
    case Family::kCode39FullAscii: return 12;
    case Family::kNw7: return 19;
    // ITF has no floor, so its module follows the requested width down to the one-pixel minimum of
    // NarrowPixels.
    case Family::kItf: return 0;
    case Family::kJan13:
    case Family::kJan8: return 26;
    case Family::kUpcA:
    case Family::kUpcE: return 12;
    case Family::kCode128: return 19;
    }
    return 0;
}

// Wide bar and wide space of a narrow width n.
std::pair<std::int64_t, std::int64_t> WideOf(Family f, std::int64_t n) {
    // For narrow widths of 1-3 pixels every family uses the same fixed wide widths; beyond that
    // the ratios are truncated, e.g. n = 4 gives Code 39 a wide bar of 92 / 10 = 9 and a wide
    // space of 108 / 10 = 10.
    if (n == 1) return {2, 3};
    if (n == 2) return {5, 5};
    if (n == 3) return {8, 8};
    switch (f) {
    case Family::kNw7: return {25 * n / 10, 25 * n / 10};
    case Family::kItf: return {26 * n / 10, 28 * n / 10};
    default: return {23 * n / 10, 27 * n / 10};
    }
}

// x · dpi / 2540, then RoundToLong, at least 1: x = 19 at 600 dpi is about 4.49 before rounding.
std::int64_t NarrowPixels(double x, std::int32_t dpi) { return std::max<std::int64_t>(1, RoundToLong(x * dpi / 2540)); }

std::int64_t AtLeastOne(std::int64_t v) { return std::max<std::int64_t>(1, v); }

// Drawn widths of bars and advances of every element; a bar is never
// thinner than one pixel and nothing moves backwards, whatever correction
// the width list asks for.
void SetSizes(ElementSizes& s, BarWidth w, std::int64_t barDraw, std::int64_t barAdvance, std::int64_t spaceAdvance) {
    const auto i = static_cast<std::size_t>(w);
    s.barDraw[i] = std::max<std::int64_t>(1, barDraw);
    s.barAdvance[i] = std::max<std::int64_t>(0, barAdvance);
    s.spaceAdvance[i] = std::max<std::int64_t>(0, spaceAdvance);
}

}  // namespace

std::int64_t FormUnitsToPixels(std::int64_t value, std::int32_t dpi) {
    // Example: 1,440,000 form units at 300 dpi give 300 pixels.
    return static_cast<std::int64_t>(static_cast<double>(value) / (1440000.0 / dpi));
}

ElementSizes SizeLinearBarcode(const SizingInput& in) {
    const Family f = FamilyOf(in.encoderType);
    const std::vector<std::int32_t>& list = *in.widths;
    const bool easy = in.adjustMode == kBarcodeAdjustEasy;
    // Detail mode with a zero first entry falls back to the computed widths, and because it is not
    // easy mode no correction is added.
    const bool detail = in.adjustMode == kBarcodeAdjustDetail && list[0] != 0;
    const std::int64_t c0 = easy ? list[0] : 0;

    std::int64_t n = 1;
    double x = 0;
    std::int64_t c = 0;
    if (!detail) {
        const double w = static_cast<double>(in.width) * kHundredthMmPerFormUnit;
        x = std::max(TargetModule(f, w, in.sizingLength, static_cast<double>(c0)), MinimumModule(f));
        n = NarrowPixels(x, in.dpi);
        // In easy mode a nonzero second entry is a floor on the narrow pixel width.
        if (easy && list[1] != 0 && n < list[1]) n = list[1];
        const std::int64_t threshold = IsTwoWidth(f) ? 3 : 2;
        // The correction applies only from a narrow width of 3 pixels for two-width codes or 2 for
        // module codes: n = 2 with c0 = 1 adds nothing to Code 39 but adds 1 to Code 128.
        c = n >= threshold ? c0 : 0;
    }

    ElementSizes s;
    s.span = in.spanPixels;
    if (IsTwoWidth(f)) {
        std::int64_t nb = n, ns = n, wb = 0, ws = 0, gap = 0;
        if (detail) {
            nb = list[0];
            ns = list[1];
            wb = list[2];
            ws = list[3];
            // ITF reads no gap entry, and its computed gap also stays 0.
            gap = f == Family::kItf ? 0 : list[4];
        } else {
            std::tie(wb, ws) = WideOf(f, n);
            if (f == Family::kNw7) {
                // The NW-7 gap shrinks relative to n as the module grows: 5n up to 25 hundredths
                // of a millimetre, 4n up to 45, 3n above.
                gap = x <= 25 ? 5 * n : x <= 45 ? 4 * n : 3 * n;
            } else if (f != Family::kItf) {
                gap = 3 * n;
            }
        }
        if (f == Family::kItf) {
            // For ITF only bars are raised to one pixel; its spaces may stay 0 and its gap stays
            // 0.
            nb = AtLeastOne(nb);
            wb = AtLeastOne(wb);
        } else {
            nb = AtLeastOne(nb);
            ns = AtLeastOne(ns);
            wb = AtLeastOne(wb);
            ws = AtLeastOne(ws);
            gap = AtLeastOne(gap);
        }
        // Code 39 full ASCII opens up its spaces and gaps.
        const std::int64_t sp = f == Family::kCode39FullAscii && !detail ? (n < 3 ? 1 : 2) : 0;
        const bool doubled = f == Family::kNw7 || f == Family::kItf;
        // For NW-7 and ITF the correction widens drawn bars by 2c and every advance by c; the
        // other two-width codes widen only the drawn bar by c, so the bar reaches into the
        // following space.
        const std::int64_t drawC = doubled ? 2 * c : c;
        const std::int64_t advC = doubled ? c : 0;
        SetSizes(s, BarWidth::kNarrow, nb + drawC, nb + advC, ns + advC + sp);
        SetSizes(s, BarWidth::kWide, wb + drawC, wb + advC, ws + advC + sp);
        SetSizes(s, BarWidth::kGap, gap + drawC, gap + advC, gap + advC + sp);
        return s;
    }

    // Module-based: EAN/UPC family and Code 128.
    const bool advanceCorrected = f == Family::kJan8 || f == Family::kUpcA || f == Family::kUpcE;
    // Module-based bars are always drawn c wider; only JAN-8, UPC-A and UPC-E also move their
    // advances by c.
    const std::int64_t advC = advanceCorrected ? c : 0;
    for (int k = 1; k <= 4; ++k) {
        // In detail mode the list holds bar and space per module count, so k = 3 reads entries 4
        // and 5, and the list needs eight entries.
        std::int64_t bar = detail ? list[2 * (k - 1)] : k * n;
        std::int64_t space = detail ? list[2 * (k - 1) + 1] : k * n;
        if (f == Family::kCode128) {
            bar = AtLeastOne(bar);
            space = AtLeastOne(space);
        }
        SetSizes(s, static_cast<BarWidth>(k), bar + c, bar + advC, space + advC);
    }
    // The guard's zero-width edge takes room only with explicit widths.
    const std::int64_t edge = detail ? list[1] : 0;
    // SetSizes still draws this edge at least one pixel wide; with zero advances it occupies no
    // room.
    SetSizes(s, BarWidth::kZero, edge, edge, edge);
    return s;
}

ElementSizes SizeCustomerBarcode(const SizingInput& in) {
    const std::vector<std::int32_t>& list = *in.widths;
    const bool easy = in.adjustMode == kBarcodeAdjustEasy;
    // Detail mode needs a nonzero third entry, the bar width; otherwise the sizes derive from the
    // span.
    const bool detail = in.adjustMode == kBarcodeAdjustDetail && list[2] != 0;

    ElementSizes s;
    std::int64_t bar = 0, gap = 0, c = 0;
    if (detail) {
        s.span = list[0];
        s.timing = list[1];
        bar = list[2];
        gap = list[3];
    } else {
        s.span = std::max<std::int64_t>(6, in.spanPixels);
        s.timing = std::max<std::int64_t>(2, s.span / 3);
        // Example: a span of 30 gives timing 10, bar 5 and gap 5; spans below 6 are raised to 6.
        bar = s.span / 6;
        gap = s.span / 6;
        // The requested width only decides whether the correction applies.
        const std::int64_t c0 = easy ? list[0] : 0;
        // Module estimate from the requested width: (pixels − 23·c0) / 45, at least 1; 900 pixels
        // with c0 = 0 give 20, which passes the threshold of 3.
        std::int64_t g = std::max<std::int64_t>(1, (FormUnitsToPixels(in.width, in.dpi) - 23 * c0) / 45);
        if (easy && list[1] != 0 && g < list[1]) g = list[1];
        c = g >= 3 ? c0 : 0;
    }
    // The correction draws the narrow bar 2c wider and moves its advances by c; the gap is left
    // uncorrected.
    SetSizes(s, BarWidth::kNarrow, bar + 2 * c, bar + c, bar + c);
    SetSizes(s, BarWidth::kGap, gap, gap, gap);
    return s;
}

}  // namespace fv::barcode1d
