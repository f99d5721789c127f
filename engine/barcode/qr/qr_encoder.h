#pragma once
// A QR symbol from its parameters and data: segments, version, data and
// error-correction codewords, function patterns, placement and mask.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/barcode/qr/qr_bitstream.h"
#include "engine/barcode/qr/qr_result.h"
#include "engine/barcode/qr/qr_segments.h"

namespace fv {

inline constexpr std::int32_t kQRMaxDataLength = 7366;

// What one symbol encodes, with the data copied for the call.
struct QREncodeRequest {
    std::int32_t model = 1;
    std::int32_t level = 2;
    std::int32_t mask = -1;    // -1 automatic, 0-7, 8 none
    std::int32_t version = 0;  // 0 automatic
    QRAppendHeader append;
    std::vector<std::uint8_t> data;
};

// A finished symbol: rows of (size + 7) / 8 bytes, module x of a row in
// bit x % 8 of byte x / 8, a set bit dark.
struct QRSymbol {
    int version = 0;
    int size = 0;
    int mask = 0;
    std::vector<std::uint8_t> rows;

    bool IsDark(int x, int y) const {
        return (rows[static_cast<std::size_t>(y * ((size + 7) / 8) + x / 8)] >> (x % 8)) & 1;
    }
};

// The parameter block's own checks: model, level, mask, version for the
// model, data present, and the part numbers of a divided symbol.
QRError CheckQRParamBlock(const QRParamBlock& param);

// The block as a request: checked, the length 1 to 7366 (else kBadLength),
// the data copied, the structured-append parity taken from the block's
// set parity or else from this symbol's data.
QRError MakeQRRequest(const QRParamBlock& param, QREncodeRequest& request);

// Segments and version of a request, without building the symbol.
QRError AnalyseQRData(const QREncodeRequest& request, std::vector<QRSegment>& segments, int& version);

// The whole symbol.
QRError EncodeQRSymbol(const QREncodeRequest& request, QRSymbol& symbol);

// Encodes given segments in a given version (1 to the model's maximum)
// with a given mask (0 to 8, or -1 to choose): for comparing the matrix
// with other encoders fed the same segments.
QRError EncodeQRSegments(std::int32_t model, std::int32_t level, int version, int mask,
                         std::span<const std::uint8_t> data, std::span<const QRSegment> segments,
                         const QRAppendHeader& append, QRSymbol& symbol);

}  // namespace fv
