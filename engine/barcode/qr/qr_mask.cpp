#include "engine/barcode/qr/qr_mask.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace fv {
namespace {

constexpr int kBaseScore = 20888;

// Runs of one colour along a line: (dark, length), alternating.
struct Run {
    bool dark;
    int length;
};

// Penalties of one line (a row or a column) given as run lengths.
int LinePenalty(const std::vector<Run>& runs) {
    int penalty = 0;
    for (const Run& r : runs)
        if (r.length >= 5) penalty += r.length - 2;
    for (std::size_t k = 0; k + 4 < runs.size(); ++k) {
        if (!runs[k].dark) continue;
        const int unit = runs[k].length;
        if (runs[k + 1].length != unit || runs[k + 2].length != 3 * unit || runs[k + 3].length != unit ||
            runs[k + 4].length != unit)
            continue;
        // The symbol's edge counts as a light stretch.
        const bool light_before = k == 0 || runs[k - 1].length >= 4 * unit;
        const bool light_after = k + 5 == runs.size() || runs[k + 5].length >= 4 * unit;
        if (light_before || light_after) penalty += 40;
    }
    return penalty;
}

template <typename At>
void CollectRuns(int size, At at, std::vector<Run>& runs) {
    runs.clear();
    for (int i = 0; i < size; ++i) {
        const bool dark = at(i);
        if (!runs.empty() && runs.back().dark == dark) {
            ++runs.back().length;
        } else {
            runs.push_back({dark, 1});
        }
    }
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
    const int size = m.size();
    auto modules = m.Modules();
    const auto reserved = m.ReservedModules();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * size + x);
            if (reserved[i] == 0 && QRMaskInverts(mask, x, y)) modules[i] ^= 1;
        }
    }
}

int QRSameColourBlocks(const QRMatrix& m) {
    const int size = m.size();
    const auto modules = m.Modules();
    int blocks = 0;
    for (int y = 0; y + 1 < size; ++y) {
        const std::uint8_t* top = &modules[static_cast<std::size_t>(y * size)];
        const std::uint8_t* bottom = top + size;
        for (int x = 0; x + 1 < size; ++x) {
            const int sum = top[x] + top[x + 1] + bottom[x] + bottom[x + 1];
            if (sum == 0 || sum == 4) ++blocks;
        }
    }
    return blocks;
}

int QRRemainingPenalty(const QRMatrix& m) {
    const int size = m.size();
    const auto modules = m.Modules();
    int penalty = 0;
    std::vector<Run> runs;
    runs.reserve(static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        CollectRuns(
            size, [&](int x) { return modules[static_cast<std::size_t>(y * size + x)] != 0; }, runs);
        penalty += LinePenalty(runs);
    }
    for (int x = 0; x < size; ++x) {
        CollectRuns(
            size, [&](int y) { return modules[static_cast<std::size_t>(y * size + x)] != 0; }, runs);
        penalty += LinePenalty(runs);
    }
    int dark = 0;
    for (const std::uint8_t module : modules) dark += module;
    const int percent = dark / (size * size / 100);
    penalty += 10 * std::abs((percent - 50) / 5);
    return penalty;
}

int ChooseQRMask(QRMatrix& m, std::int32_t model, std::int32_t level) {
    struct Kept {
        int mask;
        int score;
    };
    std::array<Kept, 3> best{{{-1, 0}, {-1, 0}, {-1, 0}}};
    for (int mask = 0; mask < 8; ++mask) {
        ApplyQRMask(m, mask);
        DrawQRFormatBits(m, model, level, mask);
        const Kept candidate{mask, kBaseScore - 3 * QRSameColourBlocks(m)};
        ApplyQRMask(m, mask);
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
        ApplyQRMask(m, best[k].mask);
        DrawQRFormatBits(m, model, level, best[k].mask);
        const int score = best[k].score - QRRemainingPenalty(m);
        ApplyQRMask(m, best[k].mask);
        if (k == 0 || score > chosen_score) {
            chosen = best[k].mask;
            chosen_score = score;
        }
    }
    return chosen;
}

}  // namespace fv
