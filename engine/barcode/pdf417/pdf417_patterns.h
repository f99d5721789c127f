#pragma once
// The bar-space patterns of PDF417: the 929 codewords of the three clusters
// used (0, 3 and 6, by row number modulo 3), and the start and stop
// patterns, as element widths in modules starting with a bar.

#include <array>
#include <cstdint>
#include <string_view>

namespace fv {

inline constexpr int kPdfCodewordCount = 929;
inline constexpr int kPdfCodewordModules = 17;

// [cluster / 3][codeword]: the 16 modules after the first bar of the
// pattern, most significant first (pdf417_pattern_table.cpp).
extern const std::uint16_t kPdfCodewordPatterns[3][kPdfCodewordCount];

// The 17 modules of a codeword's pattern, most significant first.
inline std::uint32_t PdfPatternBits(int cluster_index, int codeword) {
    return 0x10000u | kPdfCodewordPatterns[cluster_index][codeword];
}

// The eight element widths of a codeword's pattern as digit characters,
// bar first ("31111136" for codeword 0 of cluster 0).
std::string_view PdfPatternDigits(int cluster_index, int codeword);

// The eight element widths of a 17-module pattern (bar first).
std::array<int, 8> PdfPatternWidths(std::uint32_t bits);

// The cluster of a pattern by its widths: (b1 - b2 + b3 - b4 + 9) mod 9 over
// the four bars.
int PdfPatternCluster(const std::array<int, 8>& widths);

inline constexpr std::string_view kPdfStartDigits = "81111113";
inline constexpr std::string_view kPdfStopDigits = "711311121";
inline constexpr std::string_view kPdfTruncatedStopDigits = "1";

}  // namespace fv
