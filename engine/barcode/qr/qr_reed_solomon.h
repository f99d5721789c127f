#pragma once
// Reed-Solomon error correction of QR symbols over GF(256) (field polynomial
// x^8 + x^4 + x^3 + x^2 + 1), with the generator polynomials of the block
// sizes the symbols use.

#include <cstdint>
#include <span>

namespace fv {

// Whether a generator exists for blocks of `ecc_count` error-correction
// codewords (7, 10, 13, 15-18, 20 and every even count from 22 to 68).
bool HasQRGenerator(int ecc_count);

// The error-correction codewords of one block: the remainder of the data
// polynomial divided by the generator of out.size() codewords. False, with
// nothing written, when there is no generator of that size.
bool ComputeQRErrorCorrection(std::span<const std::uint8_t> data, std::span<std::uint8_t> out);

}  // namespace fv
