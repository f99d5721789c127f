#pragma once
// Whole-pixel element widths of a barcode: from the requested width, the
// resolution and the adjust mode to the drawn width and the advance of each
// abstract element width of a pattern.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_pattern.h"

namespace fv::barcode1d {

struct SizingInput {
    std::int32_t encoderType = 0;
    std::int32_t adjustMode = 1;
    const std::vector<std::int32_t>* widths = nullptr;  // as checked by CheckBarcodeBlock
    std::int64_t width = 0;                             // requested length, form units
    std::int32_t dpi = 0;                               // along the reading direction
    std::int32_t sizingLength = 0;                      // L (or S) of the pattern
    std::int64_t spanPixels = 0;                        // bar length across, pixels
};

struct ElementSizes {
    std::array<std::int64_t, kBarWidthKinds> barDraw{};
    std::array<std::int64_t, kBarWidthKinds> barAdvance{};
    std::array<std::int64_t, kBarWidthKinds> spaceAdvance{};
    std::int64_t span = 0;    // bar length across (the long bar of the postal code)
    std::int64_t timing = 0;  // postal: length of the timing band
    bool operator==(const ElementSizes&) const = default;
};

// The sizes of every symbology but the postal customer barcode.
ElementSizes SizeLinearBarcode(const SizingInput& input);
// The sizes of the postal customer barcode.
ElementSizes SizeCustomerBarcode(const SizingInput& input);

inline ElementSizes SizeBarcode(const SizingInput& input) {
    return input.encoderType == kBarcodeCustomer ? SizeCustomerBarcode(input) : SizeLinearBarcode(input);
}

// Pixel of a length in form units: truncated toward zero.
std::int64_t FormUnitsToPixels(std::int64_t value, std::int32_t dpi);

}  // namespace fv::barcode1d
