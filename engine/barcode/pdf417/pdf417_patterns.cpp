/*
 * Turns 17-module codeword patterns into eight bar and space widths, and keeps their digit form
 * for every cluster and codeword in one table built on first use. PdfPatternWidths walks the bits
 * from the most significant module. PdfPatternCluster gets a cluster back from the widths, and
 * PdfPatternDigits hands out views into the shared table.
 */
#include "engine/barcode/pdf417/pdf417_patterns.h"

namespace fv {
namespace {

// The digit form of every pattern, made once: writing a symbol copies eight
// characters per codeword.
struct DigitTable {
    // Each entry holds exactly eight digits and no terminator, so every view taken from it is
    // eight characters long.
    char digits[3][kPdfCodewordCount][8];

    DigitTable() {
        for (int cluster = 0; cluster < 3; ++cluster) {
            for (int codeword = 0; codeword < kPdfCodewordCount; ++codeword) {
                const std::array<int, 8> widths = PdfPatternWidths(PdfPatternBits(cluster, codeword));
                for (int i = 0; i < 8; ++i) digits[cluster][codeword][i] = static_cast<char>('0' + widths[i]);
            }
        }
    }
};

// As a function-local static, the table is built once, on the first call, and every later call
// shares it.
const DigitTable& Digits() {
    static const DigitTable table;
    return table;
}

}  // namespace

// Neither index is checked: cluster_index must be 0 to 2 and codeword 0 to 928.
std::string_view PdfPatternDigits(int cluster_index, int codeword) {
    return {Digits().digits[cluster_index][codeword], 8};
}

std::array<int, 8> PdfPatternWidths(std::uint32_t bits) {
    std::array<int, 8> widths{};
    int element = 0;
    // previous starts as dark, so the leading module (always dark, from PdfPatternBits) lengthens
    // element 0 instead of opening a new element.
    int previous = 1;
    for (int module = kPdfCodewordModules - 1; module >= 0; --module) {
        const int dark = static_cast<int>((bits >> module) & 1u);
        if (dark != previous) {
            if (++element == 8) break;  // a ninth element: not a codeword pattern
            previous = dark;
        }
        ++widths[element];
    }
    return widths;
}

int PdfPatternCluster(const std::array<int, 8>& widths) {
    // For the widths 3,1,1,1,1,1,3,6 this is 3 - 1 + 1 - 3 + 9 = 9, and 9 mod 9 gives cluster 0.
    return (widths[0] - widths[2] + widths[4] - widths[6] + 9) % 9;
}

}  // namespace fv
