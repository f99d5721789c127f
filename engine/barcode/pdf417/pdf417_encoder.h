#pragma once
// The encoding of one PDF417 symbol for a parameter record: settings,
// compaction, size, error correction and the bar-pattern text in the
// thread's job, then the record's size outputs.

#include <cstdint>
#include <span>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/barcode/pdf417/pdf417_context.h"

namespace fv {

// Inputs longer than this are refused before compaction.
inline constexpr std::int64_t kPdfMaxInputLength = 183996320;

// Resets the settings and takes the record's symbol kind, size and error
// correction. A plain encoding drops the thread's macro block (-21 while a
// macro encoding runs); the other failures are those of
// ApplyPdfRecordSettings.
int PreparePdfEncoding(PdfThreadContext& context, FvPdfParam& record, bool macro_segment);

// Sizes the symbol for the compacted `data` (position 0 kept for the length
// descriptor) and the macro control block with the thread's settings, adds
// pads and error correction and writes the job. 0, or -10 when no symbol
// of the settings holds them.
int WritePdfSymbol(PdfThreadContext& context, std::span<std::uint16_t> data, std::span<const std::uint16_t> macro);

// After an encoding: the Info fields from the job (with the element sizes
// the record holds now), then the element sizes (ElementMode 2) and
// SymbolWidth and SymbolHeight.
void StorePdfSymbolResults(FvPdfParam& record, const PdfJob& job);

// One symbol of the record's own data into the job, with the results
// stored into the record. A record with Macro set (or `as_macro`) becomes
// a macro PDF417 of this one symbol. 0, or the internal failure (-21, -2 to
// -7, -13 from the settings, -10 from compaction and sizing).
int EncodePdfRecord(PdfThreadContext& context, FvPdfParam& record, bool as_macro = false);

// Encodes the record's DummyBuffer in place of its data (the data are put
// back) to size its elements on it; the job is cleared afterwards. Results as
// EncodePdfRecord.
int EncodePdfDummy(PdfThreadContext& context, FvPdfParam& record, bool as_macro);

}  // namespace fv
