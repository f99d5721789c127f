#include "engine/barcode/qr/qr_mask.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace fv {
namespace {

constexpr int kBaseScore = 20888;
constexpr int kMaxSize = 177;

// For every module the masks that invert it, bit m for mask m; 0 for the
// modules of function patterns. Built from remainders kept per column and
// per row, without a division per module.
std::vector<std::uint8_t> MaskBits(const QRMatrix& m) {
    const int size = m.size();
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    std::array<std::uint8_t, kMaxSize> x2{}, x3{}, x3half{};
    for (int x = 0; x < size; ++x) {
        x2[x] = static_cast<std::uint8_t>(x % 2);
        x3[x] = static_cast<std::uint8_t>(x % 3);
        x3half[x] = static_cast<std::uint8_t>(x / 3 % 2);
    }
    const auto reserved = m.ReservedModules();
    for (int y = 0; y < size; ++y) {
        const int y2 = y % 2, y3 = y % 3, y2half = y / 2 % 2;
        const std::size_t row = static_cast<std::size_t>(y * size);
        for (int x = 0; x < size; ++x) {
            const int p2 = x2[x] & y2, p3 = x3[x] * y3 % 3;
            const int b = (x2[x] == y2) | (y2 == 0) << 1 | (x3[x] == 0) << 2 | ((x3[x] + y3) % 3 == 0) << 3 |
                          (x3half[x] == y2half) << 4 | (p2 + p3 == 0) << 5 | ((p2 + p3) % 2 == 0) << 6 |
                          (((x2[x] ^ y2) + p3) % 2 == 0) << 7;
            bits[row + static_cast<std::size_t>(x)] =
                reserved[row + static_cast<std::size_t>(x)] ? 0 : static_cast<std::uint8_t>(b);
        }
    }
    return bits;
}

// The modules as they are under mask `mask`, into `out`.
void Masked(const QRMatrix& m, const std::vector<std::uint8_t>& bits, int mask, std::vector<std::uint8_t>& out) {
    const auto modules = m.Modules();
    out.resize(modules.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = modules[i] ^ ((bits[i] >> mask) & 1);
}

int SameColourBlocks(const std::uint8_t* modules, int size) {
    int blocks = 0;
    for (int y = 0; y + 1 < size; ++y) {
        const std::uint8_t* top = modules + static_cast<std::ptrdiff_t>(y) * size;
        const std::uint8_t* bottom = top + size;
        for (int x = 0; x + 1 < size; ++x) {
            const int sum = top[x] + top[x + 1] + bottom[x] + bottom[x + 1];
            blocks += (sum == 0) | (sum == 4);
        }
    }
    return blocks;
}

// Penalties of one line of modules (a row, or a column with `stride` the
// row length): runs of five or more, and finder-like runs 1:1:3:1:1 with a
// light stretch of four units before or after them (the edge counts as
// light).
int LinePenalty(const std::uint8_t* line, std::ptrdiff_t stride, int size, int* runs) {
    int count = 0;
    runs[0] = 1;
    for (int i = 1; i < size; ++i) {
        const int change = line[i * stride] != line[(i - 1) * stride];
        const int longer = runs[count] + 1;
        count += change;
        runs[count] = change ? 1 : longer;
    }
    ++count;
    int penalty = 0;
    for (int k = 0; k < count; ++k) penalty += runs[k] >= 5 ? runs[k] - 2 : 0;
    for (int k = line[0] != 0 ? 0 : 1; k + 4 < count; k += 2) {
        const int unit = runs[k];
        if (runs[k + 1] != unit || runs[k + 2] != 3 * unit || runs[k + 3] != unit || runs[k + 4] != unit) continue;
        const bool light_before = k == 0 || runs[k - 1] >= 4 * unit;
        const bool light_after = k + 5 == count || runs[k + 5] >= 4 * unit;
        if (light_before || light_after) penalty += 40;
    }
    return penalty;
}

int RemainingPenalty(const std::uint8_t* modules, int size) {
    std::array<int, kMaxSize> runs{};
    int penalty = 0;
    for (int y = 0; y < size; ++y)
        penalty += LinePenalty(modules + static_cast<std::ptrdiff_t>(y) * size, 1, size, runs.data());
    for (int x = 0; x < size; ++x) penalty += LinePenalty(modules + x, size, size, runs.data());
    int dark = 0;
    for (int i = 0; i < size * size; ++i) dark += modules[i];
    const int percent = dark / (size * size / 100);
    return penalty + 10 * std::abs((percent - 50) / 5);
}

}  // namespace

bool QRMaskInverts(int mask, int x, int y) {
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    case 7: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    default: return false;
    }
}

void ApplyQRMask(QRMatrix& m, int mask) {
    if (mask < 0 || mask > 7) return;
    const std::vector<std::uint8_t> bits = MaskBits(m);
    auto modules = m.Modules();
    for (std::size_t i = 0; i < modules.size(); ++i) modules[i] ^= (bits[i] >> mask) & 1;
}

int QRSameColourBlocks(const QRMatrix& m) { return SameColourBlocks(m.Modules().data(), m.size()); }

int QRRemainingPenalty(const QRMatrix& m) { return RemainingPenalty(m.Modules().data(), m.size()); }

int ChooseQRMask(QRMatrix& m, std::int32_t model, std::int32_t level) {
    struct Kept {
        int mask;
        int score;
    };
    const std::vector<std::uint8_t> bits = MaskBits(m);
    std::vector<std::uint8_t> masked;
    std::array<Kept, 3> best{{{-1, 0}, {-1, 0}, {-1, 0}}};
    for (int mask = 0; mask < 8; ++mask) {
        DrawQRFormatBits(m, model, level, mask);
        Masked(m, bits, mask, masked);
        const Kept candidate{mask, kBaseScore - 3 * SameColourBlocks(masked.data(), m.size())};
        // A later mask displaces a kept one only with a strictly higher score.
        for (std::size_t k = 0; k < best.size(); ++k) {
            if (best[k].mask < 0 || candidate.score > best[k].score) {
                for (std::size_t j = best.size() - 1; j > k; --j) best[j] = best[j - 1];
                best[k] = candidate;
                break;
            }
        }
    }
    int chosen = best[0].mask;
    int chosen_score = 0;
    for (std::size_t k = 0; k < best.size(); ++k) {
        DrawQRFormatBits(m, model, level, best[k].mask);
        Masked(m, bits, best[k].mask, masked);
        const int score = best[k].score - RemainingPenalty(masked.data(), m.size());
        if (k == 0 || score > chosen_score) {
            chosen = best[k].mask;
            chosen_score = score;
        }
    }
    return chosen;
}

}  // namespace fv
