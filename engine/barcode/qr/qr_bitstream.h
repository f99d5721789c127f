#pragma once
// From segments to data codewords: the version a stream needs, and the
// stream itself with its structured-append header, mode indicators,
// character counts, terminator and pad bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/barcode/qr/qr_result.h"
#include "engine/barcode/qr/qr_segments.h"

namespace fv {

// The header that makes a symbol one part of a structured-append set.
struct QRAppendHeader {
    bool present = false;
    int index = 0;  // 1 to 16
    int count = 0;  // 1 to 16
    std::uint8_t parity = 0;
};

// Bits of a segment's character count in a version (1 to 40).
int QRCountBits(QRMode mode, int version);

// Bits of the whole stream before its terminator in a version: header,
// mode indicators, counts and data.
int QRStreamBits(std::int32_t model, const QRAppendHeader& header, std::span<const QRSegment> segments, int version);

// The version the data are encoded in: the smallest that holds them when
// `requested` is 0, else `requested` when it holds them; kNoVersion when
// none does. Model, level and `requested` have been checked.
QRError ChooseQRVersion(std::int32_t model, std::int32_t level, int requested, const QRAppendHeader& header,
                        std::span<const QRSegment> segments, int& version);

// The data codewords of the symbol (as many as the version carries at the
// level), the stream padded with 0xEC and 0x11. The version holds the data.
QRError BuildQRDataCodewords(std::int32_t model, int version, std::int32_t level, std::span<const std::uint8_t> data,
                             std::span<const QRSegment> segments, const QRAppendHeader& header,
                             std::vector<std::uint8_t>& codewords);

}  // namespace fv
