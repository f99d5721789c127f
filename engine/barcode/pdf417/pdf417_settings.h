#pragma once
// The encoder settings of one encoding, taken from a parameter record, and
// the error-correction rules that depend on them.

#include <cstdint>

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

enum PdfSymbolKind : std::uint16_t { kPdfNormal = 0, kPdfTruncated = 1 };

// Limits of a symbol.
inline constexpr int kPdfMaxRows = 90;
inline constexpr int kPdfMaxColumns = 30;
inline constexpr int kPdfMaxCodewords = 928;

struct PdfEncoderSettings {
    std::uint16_t rows = kPdfMaxRows;        // count, or limit with autoSize; 0: computed
    std::uint16_t columns = kPdfMaxColumns;  // count, or limit with autoSize; 0: computed
    bool autoSize = true;                    // size chosen by aspect
    std::uint16_t aspectPercent = 50;        // wanted height × 100 ÷ width
    std::uint16_t moduleHeight = 3;          // height of a row : width of a module
    std::uint16_t moduleWidth = 1;
    bool eccByLevel = false;
    std::uint16_t eccLevel = 0;
    std::uint16_t eccPercent = 10;
    PdfSymbolKind kind = kPdfNormal;
    std::int32_t rotation = 0;
};

// Steps 2 to 4 of the preparation: symbol kind, size and error correction
// from the record. 0, or -13 for a module ratio out of range, -4 for an
// aspect out of range, -5 for a size out of range, -6 for a percentage
// out of range, -7 for a level out of range. May set a zero ModuleRows or
// ModuleColumns of the record to its default.
int ApplyPdfRecordSettings(PdfEncoderSettings& settings, FvPdfParam& record);

// Width of a symbol of `columns` data columns, in modules.
int PdfSymbolWidthModules(int columns, PdfSymbolKind kind);

// The error-correction level for a percentage: the largest level whose
// threshold the value v reaches (0 when none does, or for 0 percent).
int PdfLevelForValue(int percent, int v);
// v of the data form, (p × n + 50) ÷ 100, and of the share-of-total form,
// n − n × 100 ÷ (p + 100).
int PdfDataFormValue(int percent, int n);
int PdfShareFormValue(int percent, int n);

// The number of codewords the data and the macro block may take at most
// (the length descriptor included), before compaction; a negative internal
// result when the error correction or the macro block leave no room
// (-17, -14).
int PdfCapacityBound(const PdfEncoderSettings& settings, bool macro, int macroCodewords);

}  // namespace fv
