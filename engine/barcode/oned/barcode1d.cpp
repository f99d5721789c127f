#include "engine/barcode/oned/barcode1d.h"

#include <algorithm>

#include "engine/barcode/oned/barcode1d_layout.h"
#include "engine/barcode/oned/barcode1d_pattern.h"
#include "engine/barcode/oned/barcode1d_sizing.h"
#include "engine/base/engine_math.h"

namespace fv {
namespace {

using barcode1d::ElementSizes;
using barcode1d::LayoutOrigin;
using barcode1d::LayoutResult;

// One symbol between encoding and layout: the pattern is made once and laid
// out at as many widths as the fitting needs.
class PreparedBarcode {
public:
    explicit PreparedBarcode(BarcodeEncodeBlock& block) : block_(block) {}

    // Encodes the data and writes the text: 0 or a negative result.
    std::int32_t Encode() {
        const std::int32_t r = EncodeBarcodePattern(block_.encoderType, block_.data, block_.checkDigit == 1, pattern_);
        if (r == kBarcodeOk) block_.text = pattern_.text;
        return r;
    }

    // Lays the symbol out at a requested width: writes measuredWidth (and
    // the bars when asked) and answers the bar count or a negative result.
    std::int32_t Layout(std::int64_t width, bool withBars) {
        const bool alongX = block_.direction == kBarcodeLeftToRight || block_.direction == kBarcodeRightToLeft;
        const std::int32_t dpiAlong = alongX ? block_.dpiX : block_.dpiY;
        const std::int32_t dpiAcross = alongX ? block_.dpiY : block_.dpiX;

        barcode1d::SizingInput in;
        in.encoderType = block_.encoderType;
        in.adjustMode = block_.adjustMode;
        in.widths = &block_.widths;
        in.width = width;
        in.dpi = dpiAlong;
        in.sizingLength = pattern_.sizingLength;
        in.spanPixels = barcode1d::FormUnitsToPixels(block_.height, dpiAcross);
        const ElementSizes sizes = barcode1d::SizeBarcode(in);

        LayoutOrigin origin;
        origin.direction = block_.direction;
        origin.along = barcode1d::FormUnitsToPixels(alongX ? block_.x : block_.y, dpiAlong);
        origin.across = barcode1d::FormUnitsToPixels(alongX ? block_.y : block_.x, dpiAcross);
        if (withBars) block_.bars.clear();
        const LayoutResult result =
            barcode1d::LayoutPattern(pattern_, sizes, origin, withBars ? &block_.bars : nullptr);
        // Element widths from a width list can place bars beyond device
        // coordinates: such a block is refused rather than wrapped.
        if (!result.fits) return kBarcodeBadBlock;
        // pixels / dpi × 1,440,000, truncated: exact in integers.
        block_.measuredWidth = TruncateToLong(static_cast<double>(result.length * 1440000 / dpiAlong));
        return result.barCount;
    }

private:
    BarcodeEncodeBlock& block_;
    BarcodePattern pattern_;
};

constexpr std::int64_t kFitStep = 15000;  // 15 twips: one pixel at 96 dpi
constexpr int kMaxFitLayouts = 200;

// Adjust modes 1 and 4: widen the request until the whole-pixel symbol lies
// within one step below it; step back once when it overshoots. The bars
// and measuredWidth are those of the last layout.
std::int32_t FitToWidth(PreparedBarcode& prepared, const BarcodeEncodeBlock& block) {
    const std::int64_t w0 = block.width;
    std::int64_t width = w0;
    for (int layouts = 1;; ++layouts) {
        const std::int32_t r = prepared.Layout(width, true);
        if (r < 0) return r;
        if (block.measuredWidth > w0) {
            const std::int32_t back = prepared.Layout(width - kFitStep, true);
            return back < 0 ? back : kBarcodeOk;
        }
        if (block.measuredWidth >= w0 - kFitStep || layouts >= kMaxFitLayouts) return kBarcodeOk;
        width += kFitStep;
    }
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

std::int32_t CheckBarcodeBlock(const BarcodeEncodeBlock& block) {
    const auto count = static_cast<std::int64_t>(block.widths.size());
    const bool refused = block.direction < kBarcodeLeftToRight || block.direction > kBarcodeBottomToTop ||
                         block.dpiX <= 0 || block.dpiY <= 0 || !IsBarcodeEncoderType(block.encoderType) ||
                         (block.checkDigit != 0 && block.checkDigit != 1) || block.adjustMode < kBarcodeAdjustDefault ||
                         block.adjustMode > kBarcodeAdjustResolution ||
                         (block.adjustMode == kBarcodeAdjustEasy && count != 2) ||
                         (block.adjustMode == kBarcodeAdjustDetail && count != BarcodeWidthCount(block.encoderType));
    return refused ? kBarcodeBadBlock : kBarcodeOk;
}

std::int32_t CountBarcodeBars(BarcodeEncodeBlock& block) {
    if (CheckBarcodeBlock(block) != kBarcodeOk) return kBarcodeBadBlock;
    PreparedBarcode prepared(block);
    const std::int32_t r = prepared.Encode();
    return r < 0 ? r : prepared.Layout(block.width, false);
}

std::int32_t LayoutBarcodeBars(BarcodeEncodeBlock& block) {
    if (CheckBarcodeBlock(block) != kBarcodeOk) return kBarcodeBadBlock;
    PreparedBarcode prepared(block);
    const std::int32_t r = prepared.Encode();
    return r < 0 ? r : prepared.Layout(block.width, true);
}

std::int32_t FitBarcodeWidth(BarcodeEncodeBlock& block) {
    if (CheckBarcodeBlock(block) != kBarcodeOk) return kBarcodeBadBlock;
    PreparedBarcode prepared(block);
    const std::int32_t r = prepared.Encode();
    if (r < 0) return r;
    if (block.adjustMode == kBarcodeAdjustEasy || block.adjustMode == kBarcodeAdjustDetail) {
        const std::int32_t count = prepared.Layout(block.width, true);
        return count < 0 ? count : kBarcodeOk;
    }
    return FitToWidth(prepared, block);
}

std::int32_t DrawBarcode1D(BarcodeEncodeBlock& block) { return LayoutBarcodeBars(block); }

std::int32_t DrawBarcode1D(BarcodeEncodeBlock& block, BarSink& sink) {
    const std::int32_t count = CountBarcodeBars(block);
    if (count <= 0) return count;
    const std::int32_t r = FitBarcodeWidth(block);
    if (r < 0) return r;
    for (const Rect& bar : block.bars) sink.FillBar(bar);
    return static_cast<std::int32_t>(block.bars.size());
}

}  // namespace fv
