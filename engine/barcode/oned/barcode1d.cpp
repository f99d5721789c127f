#include "engine/barcode/oned/barcode1d.h"

#include <algorithm>
#include <optional>

#include "engine/barcode/oned/barcode1d_layout.h"
#include "engine/barcode/oned/barcode1d_pattern.h"
#include "engine/barcode/oned/barcode1d_sizing.h"
#include "engine/base/engine_math.h"

namespace fv {
namespace {

using barcode1d::ElementSizes;
using barcode1d::LayoutOrigin;
using barcode1d::LayoutResult;

// One symbol between encoding and layout: the pattern is made once and
// measured or laid out at as many widths as the fitting needs.
class PreparedBarcode {
public:
    explicit PreparedBarcode(BarcodeEncodeBlock& block) : block_(block) {
        const bool alongX = block.direction == kBarcodeLeftToRight || block.direction == kBarcodeRightToLeft;
        dpiAlong_ = alongX ? block.dpiX : block.dpiY;
        const std::int32_t dpiAcross = alongX ? block.dpiY : block.dpiX;
        spanPixels_ = barcode1d::FormUnitsToPixels(block.height, dpiAcross);
        origin_.direction = block.direction;
        origin_.along = barcode1d::FormUnitsToPixels(alongX ? block.x : block.y, dpiAlong_);
        origin_.across = barcode1d::FormUnitsToPixels(alongX ? block.y : block.x, dpiAcross);
    }

    // Encodes the data and writes the text.
    BarcodeResult Encode() {
        const BarcodeResult r = EncodeBarcodePattern(block_.encoderType, block_.data, block_.checkDigit == 1, pattern_);
        if (!r.ok()) return r;
        block_.text = pattern_.text;
        return r;
    }

    // Lays the symbol out at a requested width: writes measuredWidth (and
    // the bars when asked) and answers the bar count.
    BarcodeResult Layout(std::int64_t width, bool withBars) {
        if (withBars) block_.bars.clear();
        return Finish(barcode1d::LayoutPattern(pattern_, Sizes(width), origin_, withBars ? &block_.bars : nullptr));
    }

    // What Layout(width, false) answers and writes, without walking the
    // elements (but once, for the census).
    BarcodeResult Measure(std::int64_t width) {
        if (!census_) census_ = barcode1d::TakeCensus(pattern_);
        return Finish(barcode1d::MeasurePattern(pattern_, *census_, Sizes(width), origin_));
    }

    // The whole-pixel element sizes at a requested width.
    ElementSizes Sizes(std::int64_t width) const {
        barcode1d::SizingInput in;
        in.encoderType = block_.encoderType;
        in.adjustMode = block_.adjustMode;
        in.widths = &block_.widths;
        in.width = width;
        in.dpi = dpiAlong_;
        in.sizingLength = pattern_.sizingLength;
        in.spanPixels = spanPixels_;
        return barcode1d::SizeBarcode(in);
    }

private:
    BarcodeResult Finish(const LayoutResult& result) {
        // Element widths from a width list can place bars beyond device
        // coordinates: such a block is refused rather than wrapped.
        if (!result.fits) return BarcodeError::kBadBlock;
        // pixels / dpi × 1,440,000, truncated: exact in integers.
        block_.measuredWidth = TruncateToLong(static_cast<double>(result.length * 1440000 / dpiAlong_));
        return BarcodeResult::Count(result.barCount);
    }

    BarcodeEncodeBlock& block_;
    std::int32_t dpiAlong_ = 0;
    std::int64_t spanPixels_ = 0;  // bar length across the reading direction
    LayoutOrigin origin_;
    BarcodePattern pattern_;
    std::optional<barcode1d::PatternCensus> census_;  // taken when first measured
};

constexpr std::int64_t kFitStep = 15000;  // 15 twips: one pixel at 96 dpi
constexpr int kMaxFitSteps = 200;

// How many of the next steps (at most `limit`) keep the element sizes of
// `width`. In the fitted modes the sizes follow the request one way only (a
// wider request never gives a narrower module or a return to an earlier
// gap), so the steps that keep them form one run, whose end is found by
// doubling and halving instead of step by step.
int StepsKeepingSizes(const PreparedBarcode& prepared, std::int64_t width, int limit) {
    const ElementSizes here = prepared.Sizes(width);
    auto keeps = [&](int steps) { return prepared.Sizes(width + steps * kFitStep) == here; };
    int kept = 0;
    int probe = 1;
    while (probe <= limit && keeps(probe)) {
        kept = probe;
        probe *= 2;
    }
    int changed = std::min(probe, limit + 1);  // the first step known to change them, or past the limit
    while (changed - kept > 1) {
        const int middle = kept + (changed - kept) / 2;
        (keeps(middle) ? kept : changed) = middle;
    }
    return kept;
}

// Adjust modes 1 and 4: widen the request step by step until the
// whole-pixel symbol lies within one step below it; step back once when it
// overshoots. Steps that keep the element sizes measure and decide alike,
// so a run of them is passed over at once (up to the step limit); the bars
// are laid out once, at the width settled on.
BarcodeResult FitToWidth(PreparedBarcode& prepared, BarcodeEncodeBlock& block) {
    const std::int64_t w0 = block.width;
    std::int64_t width = w0;
    for (int steps = 1;; ++steps) {
        const BarcodeResult r = prepared.Measure(width);
        if (!r.ok()) {
            block.bars.clear();  // a refused symbol has no bars
            return r;
        }
        if (block.measuredWidth > w0) {
            width -= kFitStep;
            break;
        }
        if (block.measuredWidth >= w0 - kFitStep || steps >= kMaxFitSteps) break;
        const int same = StepsKeepingSizes(prepared, width, kMaxFitSteps - steps);
        width += same * kFitStep;
        steps += same;
        if (steps >= kMaxFitSteps) break;
        width += kFitStep;
    }
    const BarcodeResult laid = prepared.Layout(width, true);
    return laid.ok() ? kBarcodeOk : laid;
}

}  // namespace

std::int32_t BarcodeWidthCount(std::int32_t encoderType) {
    switch (encoderType) {
    case kBarcodeCode39:
    case kBarcodeNw7:
    case kBarcodeCode39FullAscii: return 5;
    case kBarcodeItf:
    case kBarcodeCustomer: return 4;
    case kBarcodeJan13:
    case kBarcodeJan8:
    case kBarcodeCode128:
    case kBarcodeUpcE:
    case kBarcodeUpcA:
    case kBarcodeEan128: return 8;
    default: return 0;
    }
}

bool IsBarcodeEncoderType(std::int32_t encoderType) { return BarcodeWidthCount(encoderType) > 0; }

std::vector<std::int32_t> MakeBarcodeWidthList(std::int32_t adjustMode, std::int32_t barAdjust, std::int32_t barWidth,
                                               std::int32_t barSizeCount, std::span<const std::int32_t> barSize) {
    if (adjustMode == kBarcodeAdjustEasy) return {barAdjust, barWidth};
    if (adjustMode != kBarcodeAdjustDetail) return {};
    const auto count = std::clamp<std::int64_t>(barSizeCount, 0, static_cast<std::int64_t>(barSize.size()));
    return std::vector<std::int32_t>(barSize.begin(), barSize.begin() + count);
}

namespace {

// The customer barcode's detail sizes (long-bar length, timing length, bar
// width, gap) are lengths: a negative one would turn its bars over.
bool NegativeCustomerSize(const BarcodeEncodeBlock& block) {
    if (block.encoderType != kBarcodeCustomer || block.adjustMode != kBarcodeAdjustDetail) return false;
    return std::any_of(block.widths.begin(), block.widths.end(), [](std::int32_t w) { return w < 0; });
}

}  // namespace

BarcodeResult CheckBarcodeBlock(const BarcodeEncodeBlock& block) {
    const auto count = static_cast<std::int64_t>(block.widths.size());
    const bool refused = block.direction < kBarcodeLeftToRight || block.direction > kBarcodeBottomToTop ||
                         block.dpiX <= 0 || block.dpiY <= 0 || !IsBarcodeEncoderType(block.encoderType) ||
                         (block.checkDigit != 0 && block.checkDigit != 1) || block.adjustMode < kBarcodeAdjustDefault ||
                         block.adjustMode > kBarcodeAdjustResolution ||
                         (block.adjustMode == kBarcodeAdjustEasy && count != 2) ||
                         (block.adjustMode == kBarcodeAdjustDetail && count != BarcodeWidthCount(block.encoderType)) ||
                         NegativeCustomerSize(block);
    return refused ? BarcodeError::kBadBlock : BarcodeError::kNone;
}

BarcodeResult CountBarcodeBars(BarcodeEncodeBlock& block) {
    if (!CheckBarcodeBlock(block).ok()) return BarcodeError::kBadBlock;
    PreparedBarcode prepared(block);
    const BarcodeResult r = prepared.Encode();
    return r.ok() ? prepared.Measure(block.width) : r;
}

BarcodeResult LayoutBarcodeBars(BarcodeEncodeBlock& block) {
    if (!CheckBarcodeBlock(block).ok()) return BarcodeError::kBadBlock;
    PreparedBarcode prepared(block);
    const BarcodeResult r = prepared.Encode();
    return r.ok() ? prepared.Layout(block.width, true) : r;
}

BarcodeResult FitBarcodeWidth(BarcodeEncodeBlock& block) {
    if (!CheckBarcodeBlock(block).ok()) return BarcodeError::kBadBlock;
    PreparedBarcode prepared(block);
    const BarcodeResult r = prepared.Encode();
    if (!r.ok()) return r;
    if (block.adjustMode == kBarcodeAdjustEasy || block.adjustMode == kBarcodeAdjustDetail) {
        const BarcodeResult laid = prepared.Layout(block.width, true);
        return laid.ok() ? kBarcodeOk : laid;
    }
    return FitToWidth(prepared, block);
}

BarcodeResult DrawBarcode1D(BarcodeEncodeBlock& block) { return LayoutBarcodeBars(block); }

BarcodeResult DrawBarcode1D(BarcodeEncodeBlock& block, BarSink& sink) {
    const BarcodeResult count = CountBarcodeBars(block);
    if (!count.ok() || count.count() == 0) return count;
    const BarcodeResult fitted = FitBarcodeWidth(block);
    if (!fitted.ok()) return fitted;
    for (const Rect& bar : block.bars) sink.FillBar(bar);
    return BarcodeResult::Count(static_cast<std::int32_t>(block.bars.size()));
}

}  // namespace fv
