/*
 * Masks a QR matrix and picks its automatic mask. The eight patterns defined by QRMaskInverts are
 * tabulated once as 12 row phases and 12 column phases of 192 bits each. ApplyQRMask XORs them
 * into the unreserved modules. Scoring goes through QRMaskLines, built with one, two or three
 * words per line according to the matrix size. ChooseQRMask keeps one such object for all eight
 * masks and redraws the format bits before each mask is scored, so the format modules always match
 * the mask being scored.
 */
#include "engine/barcode/qr/qr_mask.h"

#include <array>
#include <cstddef>

#include "engine/barcode/qr/qr_mask_lines.h"

namespace fv {
namespace {

constexpr int kBaseScore = 20888;

// Runs `score` with the matrix's lines held in as few 64-bit words as fit.
template <typename Score>
int WithLines(const QRMatrix& m, Score score) {
    // Up to 64 modules fit one word per line and up to 128 fit two; larger sizes take three words,
    // which hold 192 modules, enough for kQRMaxModules.
    if (m.size() <= 64) return score(QRMaskLines<1>(m));
    if (m.size() <= 128) return score(QRMaskLines<2>(m));
    return score(QRMaskLines<3>(m));
}

template <int N>
int ChooseMask(QRMatrix& m, std::int32_t model, std::int32_t level, QRMaskLines<N>& lines) {
    struct Kept {
        int mask;
        int score;
    };
    // The three best candidates in descending score order; mask -1 marks an empty slot, and after
    // eight masks all three slots are filled.
    std::array<Kept, 3> best{{{-1, 0}, {-1, 0}, {-1, 0}}};
    for (int mask = 0; mask < 8; ++mask) {
        DrawQRFormatBits(m, model, level, mask);
        lines.TakeFormat(m);
        lines.Mask(mask);
        const Kept candidate{mask, kBaseScore - 3 * lines.SameColourBlocks()};
        // A later mask displaces a kept one only with a strictly higher score.
        for (std::size_t k = 0; k < best.size(); ++k) {
            // With kept scores 50, 40, 30, a candidate scoring 45 fails against 50 and beats 40.
            // The 40 shifts into the last slot and the 30 drops out, leaving 50, 45, 40.
            if (best[k].mask < 0 || candidate.score > best[k].score) {
                for (std::size_t j = best.size() - 1; j > k; --j) best[j] = best[j - 1];
                best[k] = candidate;
                break;
            }
        }
    }
    // Each kept mask is redrawn and rescored with the remaining penalties subtracted. The matrix's
    // format modules end as drawn for the last kept mask. Its data modules are never touched,
    // because masking happens only in the bit lines.
    int chosen = best[0].mask;
    int chosen_score = 0;
    for (std::size_t k = 0; k < best.size(); ++k) {
        DrawQRFormatBits(m, model, level, best[k].mask);
        lines.TakeFormat(m);
        lines.Mask(best[k].mask);
        const int score = best[k].score - lines.RemainingPenalty();
        // A later candidate wins only with a strictly higher final score, so ties go to the one
        // ranked higher in the first round.
        if (k == 0 || score > chosen_score) {
            chosen = best[k].mask;
            chosen_score = score;
        }
    }
    return chosen;
}

}  // namespace

const QRMaskPatternLines& QRMaskPatterns() {
    // Built on first use and shared afterwards. Twelve phases suffice because every pattern
    // depends on x and y only through terms whose period divides 12.
    static const QRMaskPatternLines patterns = [] {
        QRMaskPatternLines p{};
        for (int mask = 0; mask < 8; ++mask) {
            for (int phase = 0; phase < 12; ++phase) {
                for (int i = 0; i < 192; ++i) {
                    // Row phase y holds bit x where the pattern inverts (x, y), and column phase x
                    // holds bit y where it inverts (x, y), so swapping the arguments fills both
                    // tables.
                    p.rows[mask][phase].Set(i, QRMaskInverts(mask, i, phase));
                    p.columns[mask][phase].Set(i, QRMaskInverts(mask, phase, i));
                }
            }
        }
        return p;
    }();
    return patterns;
}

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
    // Mask 8, and any other number outside 0 to 7, leaves the matrix unchanged.
    if (mask < 0 || mask > 7) return;
    const QRMaskPatternLines& patterns = QRMaskPatterns();
    const int size = m.size();
    auto modules = m.Modules();
    const auto reserved = m.ReservedModules();
    for (int y = 0; y < size; ++y) {
        const QRLineBits<3>& pattern = patterns.rows[mask][y % 12];
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(size);
        for (int x = 0; x < size; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            if (reserved[i] == 0 && pattern.Test(x)) modules[i] ^= 1;
        }
    }
}

int QRSameColourBlocks(const QRMatrix& m) {
    // The constructor ends with Mask(8), so the lines are unmasked and this scores the matrix
    // exactly as it stands.
    return WithLines(m, [](const auto& lines) { return lines.SameColourBlocks(); });
}

int QRRemainingPenalty(const QRMatrix& m) {
    return WithLines(m, [](const auto& lines) { return lines.RemainingPenalty(); });
}

int ChooseQRMask(QRMatrix& m, std::int32_t model, std::int32_t level) {
    // Unlike with WithLines, the lines object must persist across calls and be changed by
    // TakeFormat and Mask for every candidate, so it is built here once.
    if (m.size() <= 64) {
        QRMaskLines<1> lines(m);
        return ChooseMask(m, model, level, lines);
    }
    if (m.size() <= 128) {
        QRMaskLines<2> lines(m);
        return ChooseMask(m, model, level, lines);
    }
    QRMaskLines<3> lines(m);
    return ChooseMask(m, model, level, lines);
}

}  // namespace fv
