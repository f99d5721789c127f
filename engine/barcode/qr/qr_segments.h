#pragma once
// The division of QR data into mode segments: every character is classed
// (numeric, alphanumeric, 8-bit byte, Kanji from code page 932), and one
// pass over the runs of equal classes decides, by fixed thresholds and bit
// costs, which runs are encoded in their own mode and which are joined.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fv {

enum QRMode : std::uint8_t { kQRNumeric = 0, kQRAlphanumeric = 1, kQRByte = 2, kQRKanji = 3 };

// A stretch of the data encoded in one mode; offset and length in bytes
// (two per Kanji character).
struct QRSegment {
    QRMode mode = kQRByte;
    std::int32_t offset = 0;
    std::int32_t length = 0;
    bool operator==(const QRSegment&) const = default;
};

// Whether a byte is one of the 45 characters of the alphanumeric mode.
bool IsQRAlphanumeric(std::uint8_t byte);

// The class of the character at `at` (which must lie inside the data) and
// its width in bytes: a Kanji character takes two, every other one.
QRMode ClassifyQRCharacter(std::span<const std::uint8_t> data, std::size_t at, int& width);

// Bits of a segment of `length` bytes with the character count of
// versions 1 to 9, mode indicator included.
int QRSegmentCost(QRMode mode, std::int32_t length);

// The segments of the data, in order, covering every byte once. Empty data
// give no segment.
std::vector<QRSegment> SegmentQRData(std::span<const std::uint8_t> data);

}  // namespace fv
