/*
 * Builds the module layout of a Model 1 or Model 2 QR symbol in a QRMatrix. Function patterns are
 * drawn first and marked reserved. The format and version bits are computed as check-bit codes and
 * drawn, codewords fill whatever stays unreserved, and the result can be packed into bit rows.
 * Placement depends on the reserved marks, so DrawQRFunctionPatterns must run before
 * PlaceQRCodewords.
 */
#include "engine/barcode/qr/qr_matrix.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "engine/barcode/qr/qr_capacity.h"

namespace fv {
namespace {

constexpr int kFormatMaskModel1 = 0x2825;
constexpr int kFormatMaskModel2 = 0x5412;
// QRFormatBits indexes this table with its level argument, so the level must be 0 to 3.
constexpr int kLevelBits[4] = {1, 0, 3, 2};  // L, M, Q, H

// A 7 x 7 finder pattern at (left, top) inside its 8 x 8 corner area.
void DrawFinder(QRMatrix& m, int left, int top) {
    const int size = m.size();
    for (int dy = -1; dy <= 7; ++dy) {
        for (int dx = -1; dx <= 7; ++dx) {
            const int x = left + dx, y = top + dy;
            if (x < 0 || y < 0 || x >= size || y >= size) continue;
            // Chebyshev distance from the pattern's centre: rings 0 and 1 form the dark 3 x 3
            // core, ring 2 is light, ring 3 is the dark border and ring 4 the light separator.
            // Positions off the matrix are dropped, since part of a corner finder's separator lies
            // outside.
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            m.SetFunction(x, y, ring != 2 && ring != 4);
        }
    }
}

void DrawAlignment(QRMatrix& m, int cx, int cy) {
    // The centre and outer ring of the 5 x 5 pattern are dark, with a light ring between. There is
    // no bounds check, so the centre must lie at least two modules from every edge.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) m.SetFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

void ReserveFormatAreas(QRMatrix& m) {
    const int size = m.size();
    for (int i = 0; i <= 8; ++i) {
        // Modules already reserved keep their colour, such as the timing modules at (8, 6) and (6,
        // 8). This is why the timing patterns must be drawn before this runs.
        if (!m.IsReserved(8, i)) m.SetFunction(8, i, false);
        if (!m.IsReserved(i, 8)) m.SetFunction(i, 8, false);
    }
    for (int i = 0; i < 8; ++i) {
        m.SetFunction(size - 1 - i, 8, false);
        m.SetFunction(8, size - 1 - i, false);
    }
    m.SetFunction(8, size - 8, true);
}

void DrawVersionBits(QRMatrix& m, int version) {
    const int bits = QRVersionBits(version);
    const int size = m.size();
    for (int i = 0; i < 18; ++i) {
        const bool dark = (bits >> i) & 1;
        // Bit i goes to column size - 11 + i % 3, row i / 3, forming a 3 x 6 block at the top
        // right, and is mirrored into a 6 x 3 block at the lower left. Bit 4, for example, lands
        // at (size - 10, 1) and (1, size - 10).
        const int a = size - 11 + i % 3, b = i / 3;
        m.SetFunction(a, b, dark);
        m.SetFunction(b, a, dark);
    }
}

// Model 1: the dark corner with its three light neighbours, and from
// size - 9 inwards every eighth position a dark bar of four modules on the
// outer edge with a light one inside it, along the right and bottom edges.
void DrawModel1Corner(QRMatrix& m) {
    const int c = m.size() - 1;
    m.SetFunction(c, c, true);
    m.SetFunction(c - 1, c, false);
    m.SetFunction(c, c - 1, false);
    m.SetFunction(c - 1, c - 1, false);
    // For size 25 (c = 24) the only bar covers positions 13 to 16; size 21 has no bar, because its
    // first p is 12.
    for (int p = c - 8; p > 12; p -= 8) {
        for (int q = p - 3; q <= p; ++q) {
            m.SetFunction(c, q, true);
            m.SetFunction(c - 1, q, false);
            m.SetFunction(q, c, true);
            m.SetFunction(q, c - 1, false);
        }
    }
}

void SetBlockBits(QRMatrix& m, std::uint8_t codeword, int x, int y, int width) {
    for (int i = 0; i < 8; ++i) {
        // A reserved module drops its bit instead of passing it to the next module, so that block
        // carries fewer than eight bits of the codeword.
        const int mx = x - i % width, my = y - i / width;
        if (!m.IsReserved(mx, my)) m.SetDark(mx, my, (codeword >> (7 - i)) & 1);
    }
}

void PlaceModel2(QRMatrix& m, std::span<const std::uint8_t> codewords) {
    const int size = m.size();
    const std::size_t total_bits = codewords.size() * 8;
    std::size_t bit = 0;
    for (int right = size - 1; right >= 1; right -= 2) {
        // Changing the loop variable makes the next pairs 3 and 1, so column 6 is never filled.
        if (right == 6) right = 5;  // the vertical timing pattern
        // The direction comes from bit 1 of right + 1, which keeps alternating across the jump:
        // for size 21, pairs 20 and 8 run upwards, while 18 and 5 run downwards.
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < size; ++step) {
            const int y = upward ? size - 1 - step : step;
            for (int x = right; x >= right - 1; --x) {
                // Once the codewords run out, the remaining free modules keep whatever they
                // already hold.
                if (m.IsReserved(x, y) || bit >= total_bits) continue;
                m.SetDark(x, y, (codewords[bit >> 3] >> (7 - (bit & 7))) & 1);
                ++bit;
            }
        }
    }
}

// Model 1 lays whole codewords out as blocks of two by four or four by two
// modules (bit i of a two-wide block at (x - i % 2, y - i / 2), of a
// four-wide block at (x - i % 4, y - i / 4)); blocks on the extension
// patterns carry no codeword.
class Model1Placer {
public:
    Model1Placer(QRMatrix& m, std::span<const std::uint8_t> codewords) : m_(m), codewords_(codewords) {}

    void Place() {
        const int c = m_.size() - 1, d = m_.size() - 9;
        int number = 0;
        for (int y = c; y > 8; y -= 4, ++number) {
            // Blocks numbered 2, 4 and so on start at y = c - 8, c - 16, ... and cover rows y - 3
            // to y, exactly the right-edge bars of DrawModel1Corner. They are skipped while y >=
            // 13, the same limit as p > 12 there.
            const bool fixed = number != 0 && y >= 13 && number % 2 == 0;
            if (!fixed) Next(y, c, 2);
        }
        for (int y = c; y > 8; y -= 4) Next(y, c - 2, 2);
        for (int y = c; y > 8; y -= 2) Next(y, c - 4, 4);
        int column = d;
        for (int index = 0; column > 8; column -= 4, ++index) {
            // Four-wide blocks walk up the column. After the block ending on row 8, the next ends
            // on row 5, skipping timing row 6. In every second column group from d, the bottom
            // block lies on a bottom-edge bar and is skipped.
            for (int h = c - 2;; h = h == 6 ? 3 : h - 2) {
                const bool fixed = h == c - 2 && index % 2 == 0 && column >= 13;
                if (!fixed) Next(h + 2, column, 4);
                if (h <= 0) break;
            }
        }
        // The columns left of the four-wide groups are filled two modules wide from row d upwards,
        // with column 6 skipped as in Model 2.
        for (; column > 0; column -= 2) {
            if (column == 6) column = 5;
            for (int y = d; y > 8; y -= 4) Next(y, column, 2);
        }
    }

private:
    void Next(int y, int x, int width) {
        // Blocks after the last codeword are left as they are.
        if (next_ < codewords_.size()) SetBlockBits(m_, codewords_[next_++], x, y, width);
    }

    QRMatrix& m_;
    std::span<const std::uint8_t> codewords_;
    std::size_t next_ = 0;
};

}  // namespace

std::vector<int> QRAlignmentCentres(int version) {
    if (version < 2) return {};
    const int size = QRSymbolSize(version);
    const int k = (size - 14) / 28;
    // For example, a size of 45 gives k = 1 and step 16, so the centres are 6, 22 and 38.
    const int step = ((2 * size - 2 * k - 28) / (k + 1) + 1) / 4 * 2 + 2;
    std::vector<int> centres{6};
    for (int p = size - 7; p > 11; p -= step) centres.push_back(p);
    std::sort(centres.begin(), centres.end());
    return centres;
}

void DrawQRFunctionPatterns(QRMatrix& m, std::int32_t model, int version) {
    const int size = m.size();
    DrawFinder(m, 0, 0);
    DrawFinder(m, size - 7, 0);
    DrawFinder(m, 0, size - 7);
    for (int i = 8; i < size - 8; ++i) {
        m.SetFunction(i, 6, i % 2 == 0);
        m.SetFunction(6, i, i % 2 == 0);
    }
    ReserveFormatAreas(m);
    if (model == kQRModel1) {
        DrawModel1Corner(m);
        return;
    }
    const std::vector<int> centres = QRAlignmentCentres(version);
    // Centre pairs that fall on a finder corner are skipped; the lower right corner has no finder
    // and keeps its alignment pattern.
    const int last = centres.empty() ? 0 : centres.back();
    for (const int cy : centres) {
        for (const int cx : centres) {
            const bool on_finder = (cx == 6 && cy == 6) || (cx == 6 && cy == last) || (cx == last && cy == 6);
            if (!on_finder) DrawAlignment(m, cx, cy);
        }
    }
    if (version >= 7) DrawVersionBits(m, version);
}

int QRFormatBits(std::int32_t model, std::int32_t level, int mask) {
    // Five data bits: the level's two bits above the three mask bits.
    const int data = kLevelBits[level] << 3 | (mask & 7);
    int remainder = data;
    // This is division modulo 2. When bit 9 is set before the shift, the XOR clears bit 10 again,
    // so the remainder stays below 1024 and becomes the low ten bits.
    for (int i = 0; i < 10; ++i) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    return (data << 10 | remainder) ^ (model == kQRModel1 ? kFormatMaskModel1 : kFormatMaskModel2);
}

void DrawQRFormatBits(QRMatrix& m, std::int32_t model, std::int32_t level, int mask) {
    const int bits = QRFormatBits(model, level, mask == 8 ? 0 : mask);
    const int size = m.size();
    auto bit = [&](int i) { return ((bits >> i) & 1) != 0; };
    // First copy, around the upper left finder: bits 0 to 5 run down column 8, bit 6 sits below
    // timing row 6, bits 7 and 8 sit at the corner, and bits 9 to 14 run leftwards along row 8
    // from column 5, again skipping the timing column.
    for (int i = 0; i <= 5; ++i) m.SetFunction(8, i, bit(i));
    m.SetFunction(8, 7, bit(6));
    m.SetFunction(8, 8, bit(7));
    m.SetFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i) m.SetFunction(14 - i, 8, bit(i));
    // Second copy: bits 0 to 7 run leftwards from the right edge along row 8, and bits 8 to 14 run
    // down column 8 from row size - 7 to the bottom edge.
    for (int i = 0; i < 8; ++i) m.SetFunction(size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i) m.SetFunction(8, size - 15 + i, bit(i));
    m.SetFunction(8, size - 8, true);
}

int QRVersionBits(int version) {
    int remainder = version;
    for (int i = 0; i < 12; ++i) remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
    // The six version bits sit above a 12-bit remainder formed the same way as in QRFormatBits,
    // giving 18 bits for versions up to 40.
    return version << 12 | remainder;
}

void PlaceQRCodewords(QRMatrix& m, std::int32_t model, std::span<const std::uint8_t> codewords) {
    if (model == kQRModel1) {
        Model1Placer(m, codewords).Place();
    } else {
        PlaceModel2(m, codewords);
    }
}

std::vector<std::uint8_t> PackQRMatrix(const QRMatrix& m) {
    const int size = m.size();
    // Rows are rounded up to whole bytes: size 21 gives stride 3, with module 20 in bit 4 of byte
    // 2. The vector starts zeroed, so only dark bits need setting.
    const int stride = (size + 7) / 8;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride * size));
    const std::uint8_t* modules = m.Modules().data();
    for (int y = 0; y < size; ++y) {
        const std::uint8_t* in = modules + static_cast<std::ptrdiff_t>(y) * size;
        std::uint8_t* out = rows.data() + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < size; ++x) out[x / 8] |= static_cast<std::uint8_t>((in[x] != 0) << (x % 8));
    }
    return rows;
}

}  // namespace fv
