#include "engine/barcode/pdf417/pdf417_reed_solomon.h"

#include <array>
#include <vector>

namespace fv {
namespace {

constexpr std::uint32_t kP = kPdfGaloisPrime;

// Coefficients g[0..k-1] of the monic generator of every level (g[k] = 1).
struct Generators {
    std::array<std::vector<std::uint32_t>, 9> coefficients;

    Generators() {
        for (int level = 0; level <= 8; ++level) {
            const int k = PdfEccCodewordCount(level);
            std::vector<std::uint32_t> g(k + 1, 0);
            g[0] = 1;
            std::uint32_t root = 1;
            for (int j = 1; j <= k; ++j) {
                root = root * 3 % kP;
                // g(x) · (x - root)
                for (int i = j; i >= 1; --i) g[i] = (g[i - 1] + (kP - root) * g[i] % kP) % kP;
                g[0] = (kP - root) * g[0] % kP;
            }
            g.pop_back();
            coefficients[level] = std::move(g);
        }
    }
};

const Generators& GeneratorTable() {
    static const Generators table;
    return table;
}

}  // namespace

void PdfReedSolomon(std::span<const std::uint16_t> data, int level, std::span<std::uint16_t> ecc) {
    const std::vector<std::uint32_t>& g = GeneratorTable().coefficients[level];
    const std::size_t k = g.size();
    // The remainder register, reduced only where it feeds back: each entry
    // sums at most 928 products below 929², far inside 64 bits.
    std::array<std::int64_t, 512> r{};
    const auto reduce = [](std::int64_t v) { return static_cast<std::int64_t>((v % kP + kP) % kP); };
    for (const std::uint16_t d : data) {
        const std::int64_t feedback = reduce(d + r[k - 1]);
        for (std::size_t j = k - 1; j > 0; --j) r[j] = r[j - 1] - feedback * g[j];
        r[0] = -feedback * g[0];
    }
    for (std::size_t j = 0; j < k; ++j) ecc[j] = static_cast<std::uint16_t>(reduce(-r[k - 1 - j]));
}

}  // namespace fv
