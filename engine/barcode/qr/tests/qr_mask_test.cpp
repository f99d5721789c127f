// The mask choice scores whole lines at a time; here every score and every
// choice is checked against a plain module-by-module count of the same
// rules, on matrices made to hold the awkward cases (long runs, finder-like
// runs of every width at the edges and inside, lines across the 64-module
// word boundaries) and on real symbols of every version of both models.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_encoder.h"
#include "engine/barcode/qr/qr_mask.h"
#include "engine/barcode/qr/qr_matrix.h"

namespace fv {
namespace {

// ---- The rules counted module by module

int PlainBlocks(const QRMatrix& m) {
    int blocks = 0;
    for (int y = 0; y + 1 < m.size(); ++y)
        for (int x = 0; x + 1 < m.size(); ++x) {
            const bool c = m.IsDark(x, y);
            blocks += m.IsDark(x + 1, y) == c && m.IsDark(x, y + 1) == c && m.IsDark(x + 1, y + 1) == c;
        }
    return blocks;
}

int PlainLinePenalty(const std::vector<bool>& line) {
    std::vector<int> runs;
    std::vector<bool> colours;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0 && line[i] == line[i - 1]) {
            ++runs.back();
        } else {
            runs.push_back(1);
            colours.push_back(line[i]);
        }
    }
    const int count = static_cast<int>(runs.size());
    int penalty = 0;
    for (const int run : runs)
        if (run >= 5) penalty += run - 2;
    for (int k = 0; k + 4 < count; ++k) {
        if (!colours[k]) continue;
        const int u = runs[k];
        if (runs[k + 1] != u || runs[k + 2] != 3 * u || runs[k + 3] != u || runs[k + 4] != u) continue;
        const bool before = k == 0 || runs[k - 1] >= 4 * u;
        const bool after = k + 5 == count || runs[k + 5] >= 4 * u;
        if (before || after) penalty += 40;
    }
    return penalty;
}

int PlainRemainingPenalty(const QRMatrix& m) {
    const int n = m.size();
    int penalty = 0, dark = 0;
    for (int i = 0; i < n; ++i) {
        std::vector<bool> row, column;
        for (int j = 0; j < n; ++j) {
            row.push_back(m.IsDark(j, i));
            column.push_back(m.IsDark(i, j));
            dark += m.IsDark(j, i);
        }
        penalty += PlainLinePenalty(row) + PlainLinePenalty(column);
    }
    return penalty + 10 * std::abs((dark / (n * n / 100) - 50) / 5);
}

QRMatrix PlainMasked(QRMatrix m, std::int32_t model, std::int32_t level, int mask) {
    DrawQRFormatBits(m, model, level, mask);
    for (int y = 0; y < m.size(); ++y)
        for (int x = 0; x < m.size(); ++x)
            if (!m.IsReserved(x, y) && QRMaskInverts(mask, x, y)) m.SetDark(x, y, !m.IsDark(x, y));
    return m;
}

// The three masks with the fewest blocks (earlier ones winning ties), then
// the best of them after the remaining penalties.
int PlainChoice(const QRMatrix& m, std::int32_t model, std::int32_t level) {
    std::array<int, 8> blocks{};
    for (int mask = 0; mask < 8; ++mask) blocks[mask] = PlainBlocks(PlainMasked(m, model, level, mask));
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return blocks[a] < blocks[b]; });
    int chosen = -1, chosen_score = 0;
    for (int k = 0; k < 3; ++k) {
        const int mask = order[k];
        const int score = -3 * blocks[mask] - PlainRemainingPenalty(PlainMasked(m, model, level, mask));
        if (chosen < 0 || score > chosen_score) chosen = mask, chosen_score = score;
    }
    return chosen;
}

// ---- Matrices

// Runs of random lengths along the rows, then finder-like runs of units 1
// to 5 written over rows and columns, some at the edges, some with their
// light margins.
QRMatrix Awkward(int n, std::mt19937& random) {
    QRMatrix m(n);
    const int longest = 1 + static_cast<int>(random() % 12);
    bool dark = random() % 2 != 0;
    for (int at = 0, left = 0; at < n * n; ++at, --left) {
        if (left <= 0) dark = !dark, left = 1 + static_cast<int>(random() % longest);
        m.SetDark(at % n, at / n, dark);
    }
    const int plants = static_cast<int>(random() % 12);
    for (int p = 0; p < plants; ++p) {
        const int unit = 1 + static_cast<int>(random() % 5);
        const int margin = static_cast<int>(random() % 2) * 4 * unit;
        const int length = 7 * unit + 2 * margin;
        if (length > n) continue;
        const int where = static_cast<int>(random() % 3);
        const int start = where == 0 ? 0 : where == 1 ? n - length : static_cast<int>(random() % (n - length + 1));
        const int line = static_cast<int>(random() % n);
        const bool along_row = random() % 2 != 0;
        for (int i = 0; i < length; ++i) {
            const int k = (i - margin) / unit;
            const bool on = i >= margin && i < length - margin && k != 1 && k != 5;
            if (along_row) {
                m.SetDark(start + i, line, on);
            } else {
                m.SetDark(line, start + i, on);
            }
        }
    }
    return m;
}

TEST(QRMaskScores, EqualThePlainCountOnAwkwardMatrices) {
    std::mt19937 random(58);
    // Sizes on both sides of each 64-module word boundary.
    for (const int n : {21, 25, 45, 61, 63, 64, 65, 69, 101, 127, 128, 129, 133, 157, 177}) {
        for (int trial = 0; trial < 40; ++trial) {
            const QRMatrix m = Awkward(n, random);
            ASSERT_EQ(QRSameColourBlocks(m), PlainBlocks(m)) << "size " << n << " trial " << trial;
            ASSERT_EQ(QRRemainingPenalty(m), PlainRemainingPenalty(m)) << "size " << n << " trial " << trial;
        }
    }
}

TEST(QRMaskScores, LinesOfOneKindEach) {
    // Each row of the table fills every row of a matrix; the columns then
    // hold the crossing patterns.
    const char* rows[] = {
        "1011101000000000000000",                    // finder at the start, light after
        "0000000000000001011101",                    // at the end, light before
        "0001011101000",                             // light too short on both sides
        "0000101110100001011101",                    // two of them
        "1100111111001100000000",                    // unit 2
        "0000000011100011111111100011100000000000",  // unit 3 inside
        "1111111111111111111111",                    // one run of the whole line
        "10101010101010101010101",
        "0000011111000001111100000",
    };
    for (const char* text : rows) {
        const int n = static_cast<int>(std::string(text).size());
        QRMatrix m(std::max(n, 21));
        for (int y = 0; y < m.size(); ++y)
            for (int x = 0; x < n; ++x) m.SetDark(x, y, text[x] == '1');
        EXPECT_EQ(QRRemainingPenalty(m), PlainRemainingPenalty(m)) << text;
        EXPECT_EQ(QRSameColourBlocks(m), PlainBlocks(m)) << text;
    }
}

// Real symbols before masking: function patterns and codewords of random
// bytes, every version of both models and every level.
TEST(QRMaskChoice, EqualsThePlainChoiceOnEveryVersion) {
    std::mt19937 random(417);
    for (const std::int32_t model : {kQRModel1, kQRModel2}) {
        for (int version = 1; version <= QRMaxVersion(model); ++version) {
            for (std::int32_t level = kQRLevelL; level <= kQRLevelH; ++level) {
                const int n = QRSymbolSize(version);
                QRMatrix m(n);
                DrawQRFunctionPatterns(m, model, version);
                std::vector<std::uint8_t> codewords(static_cast<std::size_t>(n * n / 8 + 1));
                for (auto& c : codewords) c = static_cast<std::uint8_t>(random());
                PlaceQRCodewords(m, model, codewords);
                const QRMatrix before = m;
                const int expected = PlainChoice(before, model, level);
                ASSERT_EQ(ChooseQRMask(m, model, level), expected)
                    << "model " << model << " version " << version << " level " << level;
                // The data modules are left unmasked, and the mask once applied
                // inverts exactly the modules the pattern names.
                QRMatrix masked = before;
                ApplyQRMask(masked, expected);
                DrawQRFormatBits(masked, model, level, expected);
                const QRMatrix plain = PlainMasked(before, model, level, expected);
                for (int y = 0; y < n; ++y) {
                    for (int x = 0; x < n; ++x) {
                        if (!m.IsReserved(x, y)) {
                            ASSERT_EQ(m.IsDark(x, y), before.IsDark(x, y));
                        }
                        ASSERT_EQ(masked.IsDark(x, y), plain.IsDark(x, y)) << x << "," << y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace fv
