#pragma once
// The encoders of the single symbologies, behind EncodeBarcodePattern, and
// the helpers they share for appending elements to a pattern.

#include <cstdint>
#include <string_view>

#include "engine/barcode/oned/barcode1d_pattern.h"

namespace fv::barcode1d {

BarcodeResult EncodeCode39(std::string_view data, bool checkDigit, BarcodePattern& pattern);
BarcodeResult EncodeCode39FullAscii(std::string_view data, bool checkDigit, BarcodePattern& pattern);
BarcodeResult EncodeNw7(std::string_view data, bool checkDigit, BarcodePattern& pattern);
BarcodeResult EncodeItf(std::string_view data, BarcodePattern& pattern);
// JAN-13, JAN-8 and UPC-A.
BarcodeResult EncodeEanUpc(std::int32_t encoderType, std::string_view data, BarcodePattern& pattern);
BarcodeResult EncodeUpcE(std::string_view data, BarcodePattern& pattern);
BarcodeResult EncodeCode128(std::string_view data, bool ean128, BarcodePattern& pattern);
BarcodeResult EncodeCustomer(std::string_view data, BarcodePattern& pattern);

// Appends alternating elements, the first a bar when `firstIsBar`: 'n' and
// 'w' give narrow and wide elements, '1'-'4' that many modules, '0' a
// zero-width element.
void AppendElements(BarcodePattern& pattern, std::string_view widths, bool firstIsBar);
void AppendGap(BarcodePattern& pattern);

// Modulus-10 check digit of EAN/UPC and ITF: weights 3 and 1 alternating
// from the rightmost digit. `digits` holds ASCII digits only.
char Modulo10CheckDigit(std::string_view digits);

bool IsAllDigits(std::string_view text);

// One EAN/UPC digit: left-hand with odd (set A) or even (set B) parity,
// starting with a space, or right-hand (set C), starting with a bar.
void AppendEanLeftDigit(BarcodePattern& pattern, char digit, bool evenParity);
void AppendEanRightDigit(BarcodePattern& pattern, char digit);

}  // namespace fv::barcode1d
