#pragma once
// Test helpers for the barcode encoders: blocks in millimetres, bars
// painted into a greyscale image, and decoding by zbarimg.

#include <string>
#include <vector>

#include "engine/barcode/oned/barcode1d.h"

namespace fv::barcode_test {

// Form units of a length in millimetres.
std::int32_t Mm(double mm);

// A block of the given type and data at 300 dpi, fitted (adjust mode 1),
// 40 mm wide and 12 mm high at (10 mm, 10 mm).
BarcodeEncodeBlock MakeBlock(std::int32_t type, std::string data, std::int32_t direction = kBarcodeLeftToRight);

// A binary PGM of the bars, black on white, with a quiet zone of `margin`
// pixels around their bounding box.
std::string PaintBars(const std::vector<Rect>& bars, int margin);

struct DecodedSymbol {
    std::string type;       // zbar's name: "EAN-13", "CODE-128", "Codabar" ...
    std::string modifiers;  // "GS1" for a symbol that begins with FNC1
    std::string data;       // the decoded bytes
};

// The symbols zbarimg reads in the painted bars (every symbology enabled).
std::vector<DecodedSymbol> DecodeBars(const std::vector<Rect>& bars);

// "TYPE:data" of the only symbol read, or a text saying how many were read.
std::string DecodeOne(const std::vector<Rect>& bars);

// Encodes and fits the block, then decodes its bars.
std::string FitAndDecode(BarcodeEncodeBlock block);

}  // namespace fv::barcode_test
