// JAN-13 (EAN-13), JAN-8 (EAN-8) and UPC-A.

#include <array>
#include <string>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv::barcode1d {
namespace {

// Module widths of the odd-parity left-hand and of the right-hand digits;
// the even-parity set is each reversed.
constexpr std::array<std::string_view, 10> kOddWidths = {
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112",
};
constexpr std::array<std::string_view, 10> kEvenWidths = {
    "1123", "1222", "2212", "1141", "2311", "1321", "4111", "2131", "3121", "2113",
};

// Parity of JAN-13 digits 2-7 chosen by the first digit ('E' even).
constexpr std::array<std::string_view, 10> kJan13Parity = {
    "OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE", "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO",
};

struct EanLayout {
    std::size_t fullLength;  // with the check digit
    std::size_t leftDigits;
    std::size_t firstDrawn;  // JAN-13 does not draw its first digit
};

EanLayout LayoutOf(std::int32_t encoderType) {
    switch (encoderType) {
    case kBarcodeJan13: return {13, 6, 1};
    case kBarcodeJan8: return {8, 4, 0};
    default: return {12, 6, 0};  // UPC-A
    }
}

}  // namespace

void AppendEanLeftDigit(BarcodePattern& pattern, char digit, bool evenParity) {
    AppendElements(pattern, (evenParity ? kEvenWidths : kOddWidths)[digit - '0'], false);
}

void AppendEanRightDigit(BarcodePattern& pattern, char digit) {
    AppendElements(pattern, kOddWidths[digit - '0'], true);
}

BarcodeResult EncodeEanUpc(std::int32_t encoderType, std::string_view data, BarcodePattern& pattern) {
    const EanLayout layout = LayoutOf(encoderType);
    if (data.size() != layout.fullLength && data.size() != layout.fullLength - 1) return BarcodeError::kBadLength;
    if (!IsAllDigits(data)) return BarcodeError::kBadCharacter;
    std::string text(data);
    // A given check digit is printed as it is, right or wrong.
    if (text.size() < layout.fullLength) text += Modulo10CheckDigit(text);

    const std::string_view parity =
        encoderType == kBarcodeJan13 ? kJan13Parity[text[0] - '0'] : std::string_view("OOOOOO");
    AppendElements(pattern, "0111", false);
    const std::size_t rightStart = layout.firstDrawn + layout.leftDigits;
    for (std::size_t i = layout.firstDrawn; i < rightStart; ++i) {
        AppendEanLeftDigit(pattern, text[i], parity[i - layout.firstDrawn] == 'E');
    }
    AppendElements(pattern, "11111", false);
    for (std::size_t i = rightStart; i < text.size(); ++i) AppendEanRightDigit(pattern, text[i]);
    AppendElements(pattern, "1110", true);
    pattern.sizingLength = static_cast<std::int32_t>(text.size());
    pattern.text = std::move(text);
    return kBarcodeOk;
}

}  // namespace fv::barcode1d
