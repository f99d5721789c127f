#pragma once
// Reed-Solomon error correction of PDF417 over GF(929): 2^(level + 1)
// codewords from the generator polynomial (x - 3)(x - 3^2)...(x - 3^k).

#include <cstdint>
#include <span>

namespace fv {

inline constexpr int kPdfGaloisPrime = 929;

// Number of error-correction codewords of a level 0 to 8.
inline int PdfEccCodewordCount(int level) { return 2 << level; }

// The error-correction codewords of `data` (the length descriptor first)
// at `level`, written into `ecc` (PdfEccCodewordCount(level) entries),
// highest power first, as the negated remainder of data(x)·x^k by the
// generator.
void PdfReedSolomon(std::span<const std::uint16_t> data, int level, std::span<std::uint16_t> ecc);

}  // namespace fv
