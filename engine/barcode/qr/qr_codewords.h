#pragma once
// The codewords of a symbol in placement order: the data codewords split
// into blocks, each block's error-correction codewords, and the order the
// model lays them out in.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/barcode/qr/qr_result.h"

namespace fv {

// Model 2 interleaves the blocks' data codewords, then their
// error-correction codewords. Model 1 keeps the data in order, follows it
// with each block's error-correction codewords in turn and pads the rest
// of the symbol with 0xEC and 0x11. kNoGenerator when a block size has no
// generator polynomial.
QRError BuildQRSymbolCodewords(std::int32_t model, int version, std::int32_t level,
                               std::span<const std::uint8_t> data_codewords, std::vector<std::uint8_t>& out);

}  // namespace fv
