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
    std::array<std::uint32_t, 512> r{};
    for (const std::uint16_t d : data) {
        const std::uint32_t feedback = (d + r[k - 1]) % kP;
        for (std::size_t j = k - 1; j > 0; --j) r[j] = (r[j - 1] + kP * kP - feedback * g[j]) % kP;
        r[0] = (kP * kP - feedback * g[0]) % kP;
    }
    for (std::size_t j = 0; j < k; ++j) ecc[j] = static_cast<std::uint16_t>((kP - r[k - 1 - j]) % kP);
}

}  // namespace fv
