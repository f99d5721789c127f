/*
 * Computes QR error-correction codewords over GF(256). A Field, built on the first call of
 * TheField, holds exponent and logarithm tables and a generator for each supported block size.
 * ComputeQRErrorCorrection divides a data block by the generator for out.size() codewords, keeping
 * a shift-register remainder.
 */
#include "engine/barcode/qr/qr_reed_solomon.h"

#include <algorithm>
#include <array>
#include <vector>

namespace fv {
namespace {

constexpr int kGeneratorSizes[] = {7,  10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36,
                                   40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68};
constexpr int kLargestGenerator = 68;

struct Field {
    // Doubled to 510 entries, so exp[log a + log b] needs no reduction mod 255.
    std::array<std::uint8_t, 512> exp{};
    std::array<int, 256> log{};
    // generators[n]: the n coefficients below the leading 1, highest first,
    // as logarithms (-1 for a zero coefficient); empty where there is no
    // generator.
    std::array<std::vector<int>, kLargestGenerator + 1> generators;

    Field() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = exp[i + 255] = static_cast<std::uint8_t>(x);
            log[x] = i;
            x <<= 1;
            // A carry past eight bits is reduced by 0x11D, the field polynomial.
            if (x & 0x100) x ^= 0x11D;
        }
        for (const int n : kGeneratorSizes) generators[n] = Generator(n);
    }

    std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) const { return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]]; }

    // The product of (x - a^i) for i = 0 to n - 1.
    std::vector<int> Generator(int n) const {
        std::vector<std::uint8_t> poly(static_cast<std::size_t>(n), 0);  // below the leading 1
        // Starts from the constant 1 in the last slot. Each pass multiplies by (x + root), where
        // adding is XOR, and the term pushed above slot 0 is the implied leading 1. For n = 2 this
        // gives 3, 2, that is (x + 1)(x + 2).
        poly[static_cast<std::size_t>(n) - 1] = 1;
        std::uint8_t root = 1;
        for (int i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < poly.size(); ++j) {
                poly[j] = Multiply(poly[j], root);
                if (j + 1 < poly.size()) poly[j] ^= poly[j + 1];
            }
            root = Multiply(root, 2);
        }
        std::vector<int> logs(poly.size());
        std::transform(poly.begin(), poly.end(), logs.begin(), [&](std::uint8_t c) { return c == 0 ? -1 : log[c]; });
        return logs;
    }
};

const Field& TheField() {
    static const Field field;
    return field;
}

}  // namespace

bool HasQRGenerator(int ecc_count) {
    return std::find(std::begin(kGeneratorSizes), std::end(kGeneratorSizes), ecc_count) != std::end(kGeneratorSizes);
}

bool ComputeQRErrorCorrection(std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
    if (!HasQRGenerator(static_cast<int>(out.size()))) return false;
    const Field& field = TheField();
    const std::vector<int>& generator = field.generators[out.size()];
    std::fill(out.begin(), out.end(), 0);
    for (const std::uint8_t byte : data) {
        // Each byte shifts the remainder one place, and the coefficient leaving the top, plus the
        // byte, times the generator is added back. Empty data leave all zeros and still return
        // true.
        const std::uint8_t factor = byte ^ out[0];
        std::copy(out.begin() + 1, out.end(), out.begin());
        out.back() = 0;
        if (factor == 0) continue;
        const int log_factor = field.log[factor];
        for (std::size_t i = 0; i < out.size(); ++i)
            if (generator[i] >= 0) out[i] ^= field.exp[generator[i] + log_factor];
    }
    return true;
}

}  // namespace fv
