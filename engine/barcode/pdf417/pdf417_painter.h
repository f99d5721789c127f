#pragma once
// Painting of a PDF417 bar-pattern text on the sink a parameter record
// names: flip, rotation, inversion, bar-width and bar-height correction and
// scale, one GDI rectangle per painted element or piece of one.

#include <string_view>

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

// The text's shape: `rows` lines of `row_chars` digits, each ended by a line
// feed, `modules` modules each.
struct PdfPatternShape {
    std::string_view text;
    int modules = 0;
    int rows = 0;
    int rowChars = 0;
};

// -1 when the record names no sink; otherwise 0, having painted nothing
// for an empty text or one that does not have its announced shape.
int PaintPdfPattern(const FvPdfParam& record, const PdfPatternShape& shape);

}  // namespace fv
