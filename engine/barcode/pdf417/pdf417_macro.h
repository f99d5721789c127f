#pragma once
// Macro PDF417: one message spread over several symbols, each carrying a
// macro control block (928, its segment index, the file id, the optional
// fields) after its data.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/barcode/pdf417/pdf417_context.h"

namespace fv {

// The macro fields of a set, taken from its first record, as codewords.
struct PdfMacroBlock {
    std::vector<std::uint16_t> fileId;
    bool segmentCountField = false;
    std::vector<std::uint16_t> fileName;   // empty: left out
    std::vector<std::uint16_t> sender;     // empty: left out
    std::vector<std::uint16_t> addressee;  // empty: left out
    bool timestampField = false;
    std::uint32_t timestamp = 0;
    bool fileSizeField = false;
    std::uint32_t fileSize = 0;
    bool checksumField = false;
    std::uint16_t checksum = 0;
    int segmentCount = 1;
};

// Most segments a set may have.
inline constexpr int kPdfMaxSegments = 99999;

// CRC of the checksum field: polynomial x^16 + x^12 + x^5 + 1, initial 0,
// most significant bit first, no final inversion.
std::uint16_t PdfMacroChecksum(std::span<const std::uint8_t> data);

// A file id of six upper-case letters from a millisecond tick count: the
// last letter A + t mod 26, the one before A + (t ÷ 26) mod 26, and so on.
std::string PdfFileIdFromTicks(std::uint32_t ticks);

// The millisecond tick count file ids are made from.
std::uint32_t PdfTickCount();

// The optional fields of the first record (a text that is empty, too long
// or not text compaction is left out; without a file id one is made from
// the tick count), the file size and checksum over `data`.
void LoadPdfMacroFields(const FvPdfParam& first, std::span<const std::uint8_t> data, PdfMacroBlock& block);

// Codewords of a segment's control block (the same for the last segment,
// which ends with 922, as for the others, which begin with 900).
int PdfMacroControlBlockSize(const PdfMacroBlock& block, bool first);

// Appends the control block of segment `index` (from 0) of a set of
// block.segmentCount segments.
void AppendPdfMacroControlBlock(const PdfMacroBlock& block, int index, std::vector<std::uint16_t>& out);

// The macro block of a record encoded as a set of one symbol, in the
// thread's context, and its control block.
void BuildSinglePdfMacroBlock(PdfThreadContext& context, const FvPdfParam& record, std::span<const std::uint8_t> data,
                              std::vector<std::uint16_t>& control);

// FvPdfMacroEncode on the first record of a set: every segment's pattern
// into its record's MacroPattern. 0 (also for a set without data); -1 out of
// memory or a record that fails the check; the preparation failures; -10 a
// segment's data cannot be compacted or sized; -32 data remain after the
// last record. A failure leaves no pattern of this set.
int EncodePdfMacroSet(PdfThreadContext& context, FvPdfParam& first);

// Frees a record's MacroPattern.
void FreePdfMacroPattern(FvPdfParam& record);

}  // namespace fv
