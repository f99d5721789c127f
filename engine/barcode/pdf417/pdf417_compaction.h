#pragma once
// High-level compaction of PDF417: data bytes into codewords by runs of
// text, byte and numeric compaction (latches 900 text, 901 and 924 byte,
// 913 byte shift, 902 numeric). Every symbol starts in text compaction,
// alpha sub-mode, without a latch.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fv {

enum PdfLatch : std::uint16_t {
    kPdfTextLatch = 900,
    kPdfByteLatch = 901,
    kPdfNumericLatch = 902,
    kPdfByteShift = 913,
    kPdfMacroTerminator = 922,
    kPdfMacroOptionalField = 923,
    kPdfByteLatch6 = 924,
    kPdfMacroControlBlock = 928,
};

enum class PdfTextSubMode : std::uint8_t { kAlpha, kLower, kMixed, kPunct };

// Whether text compaction encodes the byte (printable ASCII, CR, HT, LF).
bool IsPdfTextCharacter(std::uint8_t byte);

// Digits that numeric compaction fits into `codewords` codewords (44 per 15
// and 2, 5, 8 ... 41 for a partial group), and bytes that byte compaction
// fits (6 per 5, then one each).
int PdfDigitsFitting(int codewords);
int PdfBytesFitting(int codewords);

// Compacts data from its start into at most `budget` codewords appended to
// `out`; answers how many bytes it took (fewer than all when they do not
// fit).
std::size_t CompactPdfData(std::span<const std::uint8_t> data, int budget, std::vector<std::uint16_t>& out);

// Text compaction of the whole of `text` from the alpha sub-mode, as the
// texts of a macro control block are written; false (nothing appended) when
// a character is not a text character.
bool CompactPdfTextField(std::string_view text, std::vector<std::uint16_t>& out);

// Numeric compaction of a digit string: groups of 44 digits, each prefixed
// with 1 and written in base 900 (no latch).
void CompactPdfNumeric(std::string_view digits, std::vector<std::uint16_t>& out);

// Text compaction of the run at the start of `text` (text characters only)
// in the sub-mode `mode`, for as many characters as fit into `codewords`
// codewords; an odd count of values is completed with 29. Answers the
// characters taken and leaves `mode` as the decoder will be after them.
std::size_t CompactPdfTextRun(std::span<const std::uint8_t> text, int codewords, PdfTextSubMode& mode,
                              std::vector<std::uint16_t>& out);

}  // namespace fv
