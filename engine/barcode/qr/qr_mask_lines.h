#pragma once
// The rows and columns of a QR matrix as bit lines, masked by one pattern
// at a time, and the penalty scores of the masked symbol counted a whole
// line at a time: the same scores as counting module by module, at a
// fraction of the cost, since every candidate mask of every symbol is
// scored.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/barcode/qr/qr_line_bits.h"
#include "engine/barcode/qr/qr_matrix.h"

namespace fv {

constexpr int kQRMaxModules = 177;

// The mask patterns repeat every 6 columns and every 12 rows, so rows of a
// pattern are kept for y % 12 and columns for x % 12 (bit x of a row, bit
// y of a column set where the mask inverts the module).
struct QRMaskPatternLines {
    std::array<std::array<QRLineBits<3>, 12>, 8> rows;
    std::array<std::array<QRLineBits<3>, 12>, 8> columns;
};
const QRMaskPatternLines& QRMaskPatterns();

template <int N>
class QRMaskLines {
public:
    using Line = QRLineBits<N>;

    explicit QRMaskLines(const QRMatrix& m) : size_(m.size()) {
        valid_ = Line::FirstN(size_);
        pairs_ = Line::FirstN(size_ - 1);
        first_ = Line::Only(0);
        last_seven_ = Line::Only(size_ - 7);
        const auto dark = m.Modules();
        const auto reserved = m.ReservedModules();
        for (int y = 0; y < size_; ++y) {
            const std::uint8_t* dark_row = dark.data() + static_cast<std::ptrdiff_t>(y) * size_;
            const std::uint8_t* reserved_row = reserved.data() + static_cast<std::ptrdiff_t>(y) * size_;
            const std::uint64_t y_bit = std::uint64_t{1} << (y % 64);
            for (int x = 0; x < size_; ++x) {
                const std::uint64_t on = dark_row[x] != 0, free = reserved_row[x] == 0;
                rows_[y].words[x / 64] |= on << (x % 64);
                columns_[x].words[y / 64] |= on * y_bit;
                data_rows_[y].words[x / 64] |= free << (x % 64);
                data_columns_[x].words[y / 64] |= free * y_bit;
            }
        }
        Mask(8);
    }

    // Takes the format modules (all in row 8 and column 8) as the matrix
    // holds them now. Call Mask afterwards.
    void TakeFormat(const QRMatrix& m) {
        for (int i = 0; i < size_; ++i) {
            const bool in_row = m.IsDark(i, 8), in_column = m.IsDark(8, i);
            rows_[8].Set(i, in_row);
            columns_[i].Set(8, in_row);
            columns_[8].Set(i, in_column);
            rows_[i].Set(8, in_column);
        }
    }

    // The lines under mask 0 to 7; any other number leaves them unmasked.
    void Mask(int mask) {
        if (mask < 0 || mask > 7) {
            masked_rows_ = rows_;
            masked_columns_ = columns_;
            return;
        }
        const QRMaskPatternLines& patterns = QRMaskPatterns();
        for (int i = 0; i < size_; ++i) {
            masked_rows_[i] = rows_[i] ^ (Head(patterns.rows[mask][i % 12]) & data_rows_[i]);
            masked_columns_[i] = columns_[i] ^ (Head(patterns.columns[mask][i % 12]) & data_columns_[i]);
        }
    }

    // Blocks of 2 x 2 modules of one colour, overlapping blocks counted each.
    int SameColourBlocks() const {
        int blocks = 0;
        for (int y = 0; y + 1 < size_; ++y) {
            const Line& top = masked_rows_[y];
            const Line alike_below = ~(top ^ masked_rows_[y + 1]);
            blocks += (alike_below & alike_below.Ahead(1) & ~(top ^ top.Ahead(1)) & pairs_).Count();
        }
        return blocks;
    }

    // Runs of five or more in every row and column, finder-like runs, and
    // the distance of the dark share from half.
    int RemainingPenalty() const {
        int penalty = 0, dark = 0;
        for (int i = 0; i < size_; ++i) {
            penalty += LinePenalty(masked_rows_[i]) + LinePenalty(masked_columns_[i]);
            dark += masked_rows_[i].Count();
        }
        const int percent = dark / (size_ * size_ / 100);
        return penalty + 10 * std::abs((percent - 50) / 5);
    }

private:
    static Line Head(const QRLineBits<3>& pattern) {
        Line line;
        for (int i = 0; i < N; ++i) line.words[i] = pattern.words[i];
        return line;
    }

    int LinePenalty(const Line& dark) const {
        // A run of five or more alike scores its length less 2: a point for
        // each window of five alike modules in it and 2 for its start.
        const Line alike = ~(dark ^ dark.Ahead(1)) & pairs_;
        const Line five = alike & alike.Ahead(1) & alike.Ahead(2) & alike.Ahead(3);
        const int runs = five.Count() + 2 * (five & ~alike.Behind(1)).Count();
        return runs + 40 * FinderLikeRuns(dark);
    }

    // Dark runs 1:1:3:1:1 (starting dark) with a light stretch of four
    // units before or after them; the pattern at the line's very start or
    // end counts as having light beside it.
    int FinderLikeRuns(const Line& dark) const {
        const Line light = ~dark & valid_;
        // A unit of two modules or more needs a dark run of six or more
        // with two light modules or more on either side: such lines, rare
        // (the finder patterns themselves touch the edge), are counted run
        // by run.
        const Line six = dark & dark.Ahead(1) & dark.Ahead(2) & dark.Ahead(3) & dark.Ahead(4) & dark.Ahead(5);
        if (six.Any()) {
            const Line opens = six & light.Behind(1) & light.Behind(2);
            const Line closes = six.Behind(5) & light.Ahead(1) & light.Ahead(2);
            if (opens.Any() && closes.Any()) return FinderLikeRunsOneByOne(dark);
        }
        const Line core =
            dark & light.Ahead(1) & dark.Ahead(2) & dark.Ahead(3) & dark.Ahead(4) & light.Ahead(5) & dark.Ahead(6);
        if (!core.Any()) return 0;
        const Line starts = first_ | light.Behind(1);
        const Line ends = last_seven_ | light.Ahead(7);
        const Line light_before = first_ | (light.Behind(1) & light.Behind(2) & light.Behind(3) & light.Behind(4));
        const Line light_after = last_seven_ | (light.Ahead(7) & light.Ahead(8) & light.Ahead(9) & light.Ahead(10));
        return (core & ((light_before & ends) | (light_after & starts))).Count();
    }

    int FinderLikeRunsOneByOne(const Line& dark) const {
        // The runs' lengths from the places where the colour changes.
        const Line changes = first_ | ((dark ^ dark.Behind(1)) & valid_);
        std::array<int, kQRMaxModules> runs{};
        int count = 0, previous = 0;
        for (int w = 0; w < N; ++w) {
            for (std::uint64_t bits = changes.words[w]; bits != 0; bits &= bits - 1) {
                const int at = 64 * w + std::countr_zero(bits);
                if (at > 0) runs[count++] = at - previous;
                previous = at;
            }
        }
        runs[count++] = size_ - previous;
        int found = 0;
        for (int k = dark.Test(0) ? 0 : 1; k + 4 < count; k += 2) {
            const int unit = runs[k];
            if (runs[k + 1] != unit || runs[k + 2] != 3 * unit || runs[k + 3] != unit || runs[k + 4] != unit) continue;
            const bool light_before = k == 0 || runs[k - 1] >= 4 * unit;
            const bool light_after = k + 5 == count || runs[k + 5] >= 4 * unit;
            if (light_before || light_after) ++found;
        }
        return found;
    }

    int size_;
    Line valid_, pairs_, first_, last_seven_;
    std::array<Line, kQRMaxModules> rows_{}, columns_{};            // as the matrix has them
    std::array<Line, kQRMaxModules> data_rows_{}, data_columns_{};  // the modules a mask inverts
    std::array<Line, kQRMaxModules> masked_rows_{}, masked_columns_{};
};

}  // namespace fv
