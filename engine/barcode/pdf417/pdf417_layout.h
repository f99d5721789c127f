#pragma once
// The size of a PDF417 symbol and its codeword matrix: rows and columns
// from the settings, pad codewords, the length descriptor, error
// correction, row indicators, and the bar-pattern text written from it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/barcode/pdf417/pdf417_settings.h"

namespace fv {

struct PdfLayout {
    int rows = 0;
    int columns = 0;  // data columns
    int eccLevel = 0;
    int eccCount = 0;
    int dataCount = 0;  // data codewords with the length descriptor
    int padCount = 0;
    int macroCount = 0;
    PdfSymbolKind kind = kPdfNormal;
    int moduleHeight = 1;
    int moduleWidth = 1;
    // rows × columns codewords, row by row: the length descriptor, data,
    // pads, the macro control block, error correction.
    std::vector<std::uint16_t> codewords;

    int CodewordsPerRow() const { return columns + (kind == kPdfTruncated ? 1 : 2); }
    int WidthModules() const { return PdfSymbolWidthModules(columns, kind); }
};

// Chooses rows, columns and the error-correction level for `dataCount`
// codewords of data (the length descriptor included) and `macroCount` of a
// macro control block, and counts the pads. 0, or -7 when no size holds
// them.
int SizePdfSymbol(const PdfEncoderSettings& settings, int dataCount, int macroCount, PdfLayout& layout);

// Fills the matrix of a sized layout: `data` (position 0 is overwritten
// with the length descriptor), 900 pads, `macro`, then error correction.
void FillPdfCodewords(PdfLayout& layout, std::span<std::uint16_t> data, std::span<const std::uint16_t> macro);

// The row indicators of row `row`; a truncated symbol has no right one.
int PdfLeftRowIndicator(const PdfLayout& layout, int row);
int PdfRightRowIndicator(const PdfLayout& layout, int row);

// Bytes of the bar-pattern text of a layout, the closing zero included.
std::size_t PdfPatternTextSize(const PdfLayout& layout);

// The bar-pattern text: one line of element-width digits per row, bar
// first, each ended by a line feed. For rotations 256 and 768 the rows are
// written last first and every row backwards.
void WritePdfPatternText(const PdfLayout& layout, std::int32_t rotation, std::string& text);

}  // namespace fv
