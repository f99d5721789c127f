/*
 * Shared helpers the encoders build patterns with, and the dispatcher from an encoder type to its
 * encoder. EncodeBarcodePattern clears the pattern, cuts the data at its first NUL except for Code
 * 128 and EAN-128, then hands it to one encoder per symbology. The encoders append elements
 * through AppendElements and AppendGap and use the check-digit and digit-test helpers.
 */
#include "engine/barcode/oned/barcode1d_pattern.h"

#include <algorithm>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv {

namespace barcode1d {

// Each character of `widths` is one element, alternating bar and space from `firstIsBar`: 'n'
// narrow, 'w' wide, '0' zero width, and any other character is cast to BarWidth by its digit
// value, so "0111" gives a zero-width space, then a bar, space and bar of one module each.
void AppendElements(BarcodePattern& pattern, std::string_view widths, bool firstIsBar) {
    bool bar = firstIsBar;
    for (const char w : widths) {
        BarElement element;
        element.isBar = bar;
        switch (w) {
        case 'n': element.width = BarWidth::kNarrow; break;
        case 'w': element.width = BarWidth::kWide; break;
        case '0': element.width = BarWidth::kZero; break;
        default: element.width = static_cast<BarWidth>(w - '0'); break;
        }
        pattern.elements.push_back(element);
        bar = !bar;
    }
}

void AppendGap(BarcodePattern& pattern) {
    pattern.elements.push_back(BarElement{false, BarWidth::kGap, BarSpan::kFull});
}

// Weights alternate 3 and 1 from the rightmost digit (4 − 3 = 1, 4 − 1 = 3). For "12": 2·3 + 1·1 =
// 7, so the check is '3'; a sum ending in 0 gives '0' through the outer modulo.
char Modulo10CheckDigit(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Empty text counts as all digits, because std::all_of holds on an empty range.
bool IsAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace barcode1d

BarcodeResult EncodeBarcodePattern(std::int32_t encoderType, std::string_view data, bool checkDigit,
                                   BarcodePattern& pattern) {
    using namespace barcode1d;
    // The encoders only append elements, so a reused pattern would otherwise keep the elements of
    // an earlier call.
    pattern = BarcodePattern{};
    // Only the Code 128 family carries bytes below 0x20, NUL included.
    if (encoderType != kBarcodeCode128 && encoderType != kBarcodeEan128) {
        // Without a NUL, find gives npos and substr keeps the whole data.
        data = data.substr(0, data.find('\0'));
    }
    switch (encoderType) {
    case kBarcodeCode39: return EncodeCode39(data, checkDigit, pattern);
    case kBarcodeCode39FullAscii: return EncodeCode39FullAscii(data, checkDigit, pattern);
    case kBarcodeNw7: return EncodeNw7(data, checkDigit, pattern);
    case kBarcodeItf: return EncodeItf(data, pattern);
    case kBarcodeJan13:
    case kBarcodeJan8:
    case kBarcodeUpcA: return EncodeEanUpc(encoderType, data, pattern);
    case kBarcodeUpcE: return EncodeUpcE(data, pattern);
    case kBarcodeCode128: return EncodeCode128(data, false, pattern);
    case kBarcodeEan128: return EncodeCode128(data, true, pattern);
    case kBarcodeCustomer: return EncodeCustomer(data, pattern);
    // An encoder type outside the list is refused as a bad parameter block.
    default: return BarcodeError::kBadBlock;
    }
}

}  // namespace fv
