#pragma once
// The device-independent result of a barcode encoder: the sequence of bars
// and spaces in abstract widths (narrow, wide, gap, or a number of modules),
// the human-readable text, and the length that the sizing formulas count.
// The sizing turns the abstract widths into pixels; the layout places them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/oned/barcode1d_result.h"

namespace fv {

// Abstract width of one element.
enum class BarWidth : std::uint8_t {
    kZero = 0,  // a guard space that takes no room (EAN/UPC quiet edge)
    kModule1 = 1,
    kModule2 = 2,
    kModule3 = 3,
    kModule4 = 4,
    kNarrow = 5,
    kWide = 6,
    kGap = 7,  // inter-character gap; also the space after each postal bar
};
inline constexpr int kBarWidthKinds = 8;

// Extent of a bar across the reading direction. Every symbology but the
// postal customer barcode uses kFull.
enum class BarSpan : std::uint8_t {
    kFull = 0,
    kLong = 1,    // postal: the whole span
    kUpper = 2,   // postal: semi-long towards the top of the symbol
    kLower = 3,   // postal: semi-long towards the bottom
    kTiming = 4,  // postal: the centred timing band
};

struct BarElement {
    bool isBar = false;
    BarWidth width = BarWidth::kNarrow;
    BarSpan span = BarSpan::kFull;
    bool operator==(const BarElement&) const = default;
};

struct BarcodePattern {
    std::string text;
    std::vector<BarElement> elements;
    // L of the sizing formulas: characters of the encoded text, or for
    // Code 128 the symbols before the stop.
    std::int32_t sizingLength = 0;
    // Code 128 only: the symbol values, start to stop.
    std::vector<std::int32_t> symbols;
};

// Validates `data` for the encoder type and builds its pattern: success or
// the refusal (bad length, bad character; bad block for a code that is no
// encoder type). Every symbology but Code 128 and EAN-128 reads `data` only
// up to its first NUL byte.
BarcodeResult EncodeBarcodePattern(std::int32_t encoderType, std::string_view data, bool checkDigit,
                                   BarcodePattern& pattern);

}  // namespace fv
