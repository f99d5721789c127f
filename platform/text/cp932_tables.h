#pragma once
// The lookup tables of code page 932, shared by the converters of this folder.
// All of them are constant data built at compile time: no start-up work, no
// locking, safe from any thread.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::text::detail {

// Double-byte codes: rows of lead bytes 0x81-0x9F and 0xE0-0xFC, columns of
// trail bytes 0x40-0xFC (0x7F included so that a column is trail - 0x40).
inline constexpr int kLeadCount = 0x1F + 0x1D;
inline constexpr int kTrailCount = 0xFC - 0x40 + 1;
inline constexpr unsigned char kFirstTrail = 0x40;
inline constexpr unsigned char kLastTrail = 0xFC;

// The character of each byte pair, 0 where the pair is undefined.
extern const char16_t kDoubleByteTable[kLeadCount * kTrailCount];

// The character of each single byte that is not a lead byte (0 for lead bytes).
extern const std::array<char16_t, 256> kSingleByteTable;

// Code-page-932 code of each character of the Basic Multilingual Plane:
// a value below 0x100 is a single byte, a larger one a lead/trail pair, 0 none.
// (U+0000 is 0x00 too; callers handle ASCII before looking here.)
extern const std::array<std::uint16_t, 0x10000> kEncodeTable;

// Row of a lead byte in kDoubleByteTable, or -1 when the byte is no lead byte.
constexpr int lead_row(unsigned char byte) {
    if (byte >= 0x81 && byte <= 0x9F) return byte - 0x81;
    if (byte >= 0xE0 && byte <= 0xFC) return byte - 0xE0 + 0x1F;
    return -1;
}

constexpr bool is_trail(unsigned char byte) { return byte >= kFirstTrail && byte <= kLastTrail && byte != 0x7F; }

// Code-page-932 code of one character (see kEncodeTable), 0 when it has none.
inline std::uint16_t encode_char(char32_t c) { return c < kEncodeTable.size() ? kEncodeTable[c] : 0; }

// What Windows shows for a byte or pair of this code page with no character.
inline constexpr char16_t kUndefinedCharacter = 0x30FB;  // "・"

}  // namespace platform::text::detail
