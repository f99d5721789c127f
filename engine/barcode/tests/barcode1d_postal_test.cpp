// The postal customer barcode: accepted input, the check symbol, the bar
// kinds compared with zint's dump of the same data, and the bar geometry.

#include <set>

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_pattern.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using barcode_test::MakeBlock;

// Kinds of the bars of a pattern: 1 long, 2 upper, 3 lower, 4 timing.
std::string Kinds(const BarcodePattern& pattern) {
    std::string kinds;
    for (const BarElement& e : pattern.elements) {
        if (e.isBar) kinds += static_cast<char>('0' + static_cast<int>(e.span));
    }
    return kinds;
}

// The same from zint's dump: three rows of bits (ascender, tracker,
// descender), bars in the even columns.
std::string ZintKinds(const std::string& data) {
    const auto dump = testsupport::run({"zint", "--barcode=JAPANPOST", "--dump", "-d", data});
    std::vector<std::string> rows;
    std::string row;
    for (const char c : dump.out + "\n") {
        if (c == '\n') {
            if (!row.empty()) rows.push_back(row);
            row.clear();
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            const int v = std::stoi(std::string(1, c), nullptr, 16);
            for (int b = 3; b >= 0; --b) row += (v >> b) & 1 ? '1' : '0';
        }
    }
    if (rows.size() != 3) return "zint: " + dump.out;
    std::string kinds;
    for (std::size_t col = 0; col < rows[0].size(); col += 2) {
        const bool top = rows[0][col] == '1', tracker = rows[1][col] == '1', bottom = rows[2][col] == '1';
        if (!tracker) break;  // padding after the stop bar
        kinds += top && bottom ? '1' : top ? '2' : bottom ? '3' : '4';
    }
    return kinds;
}

// Check value by the rule, from the characters (independent of the encoder).
int CheckValue(const std::string& data) {
    std::vector<int> values;
    for (const char c : data) {
        if (c >= '0' && c <= '9')
            values.push_back(c - '0');
        else if (c == '-')
            values.push_back(10);
        else
            values.insert(values.end(), {11 + (c - 'A') / 10, (c - 'A') % 10});
    }
    values.resize(20, 14);
    int sum = 0;
    for (const int v : values) sum += v;
    return sum % 19 == 0 ? 0 : 19 - sum % 19;
}

TEST(Barcode1dPostal, BarKindsMatchZint) {
    std::vector<std::string> data = {
        "15400233-16-4-205",  "1540023316-4-205", "0100013-1-1",          "ABCDEFGHIJ",
        "KLMNOPQRST",         "UVWXYZ",           "12345678901234567890", "9",
        "2630023-3-30-8-403", "1-2A-3B",
    };
    // Enough postal codes to meet every check value, CC5-CC8 included.
    for (int i = 0; i < 60; ++i) data.push_back(std::to_string(1000000 + i * 104729 % 9000000));
    std::set<int> checks;
    for (const std::string& d : data) {
        SCOPED_TRACE(d);
        BarcodePattern pattern;
        ASSERT_EQ(EncodeBarcodePattern(kBarcodeCustomer, d, false, pattern), kBarcodeOk);
        EXPECT_EQ(Kinds(pattern).size(), 67u);
        EXPECT_EQ(Kinds(pattern), ZintKinds(d));
        EXPECT_TRUE(pattern.text.empty());
        checks.insert(CheckValue(d));
    }
    EXPECT_EQ(checks.size(), 19u);
}

TEST(Barcode1dPostal, AcceptedInput) {
    const std::pair<std::string, BarcodeResult> cases[] = {
        {"12345678901234567890", kBarcodeOk},
        {"123456789012345678901", BarcodeError::kBadLength},
        {"123456789012345678A", kBarcodeOk},   // letter on 19-20
        {"1234567890123456789A", kBarcodeOk},  // letter starting on the 20th position
        {"1234567890123456789AB", BarcodeError::kBadLength},
        {"1540023a", BarcodeError::kBadCharacter},
        {"1540023 1", BarcodeError::kBadCharacter},
        {"", kBarcodeOk},
    };
    for (const auto& [data, result] : cases) {
        SCOPED_TRACE(data);
        BarcodePattern pattern;
        EXPECT_EQ(EncodeBarcodePattern(kBarcodeCustomer, data, false, pattern), result);
    }
}

TEST(Barcode1dPostal, LetterOnTheLastPositionKeepsOnlyItsControlCode) {
    BarcodePattern withLetter;
    ASSERT_EQ(EncodeBarcodePattern(kBarcodeCustomer, "1234567890123456789A", false, withLetter), kBarcodeOk);
    // Nineteen digits and CC1 (for A) against nineteen digits and the
    // filler CC4: the 20th symbol differs, everything before it agrees.
    BarcodePattern digits;
    ASSERT_EQ(EncodeBarcodePattern(kBarcodeCustomer, "1234567890123456789", false, digits), kBarcodeOk);
    const std::string a = Kinds(withLetter), b = Kinds(digits);
    EXPECT_EQ(a.substr(0, 2 + 19 * 3), b.substr(0, 2 + 19 * 3));
    EXPECT_EQ(a.substr(2 + 19 * 3, 3), "324");  // CC1
    EXPECT_EQ(b.substr(2 + 19 * 3, 3), "432");  // CC4
    // Check: digits 1-9, 0, 1-9 sum to 90, plus CC1 (11) = 101; 101 mod 19 = 6 -> 13 (CC3).
    EXPECT_EQ(a.substr(2 + 20 * 3, 3), "234");
}

TEST(Barcode1dPostal, BarGeometryAtStandardHeight) {
    BarcodeEncodeBlock block = MakeBlock(kBarcodeCustomer, "1540023");
    block.height = 204094;  // 3.6 mm: 42 pixels at 300 dpi
    ASSERT_EQ(CountBarcodeBars(block), BarcodeResult::Count(67));
    ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
    const int x0 = 118, y0 = 118;  // 10 mm at 300 dpi
    // Span 42: timing 14 centred (14-28), bars 7 wide every 14 pixels.
    BarcodePattern pattern;
    ASSERT_EQ(EncodeBarcodePattern(kBarcodeCustomer, "1540023", false, pattern), kBarcodeOk);
    const std::string kinds = Kinds(pattern);
    for (std::size_t i = 0; i < block.bars.size(); ++i) {
        const Rect& r = block.bars[i];
        EXPECT_EQ(r.left, x0 + 14 * static_cast<int>(i));
        EXPECT_EQ(r.Width(), 7);
        const std::pair<int, int> spans[] = {{0, 42}, {0, 28}, {14, 42}, {14, 28}};
        const auto [top, bottom] = spans[kinds[i] - '1'];
        EXPECT_EQ(r.top, y0 + top) << i;
        EXPECT_EQ(r.bottom, y0 + bottom) << i;
    }
    EXPECT_EQ(block.measuredWidth, 67 * 14 * 4800);
}

TEST(Barcode1dPostal, SpanAtLeastSixPixelsAndDetailSizes) {
    BarcodeEncodeBlock block = MakeBlock(kBarcodeCustomer, "1");
    block.height = 4800;  // one pixel: raised to six
    ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
    EXPECT_EQ(block.bars[0].Height(), 6);  // start bar: long
    EXPECT_EQ(block.bars[0].Width(), 1);
    EXPECT_EQ(block.bars[1].left - block.bars[0].left, 2);

    block.adjustMode = kBarcodeAdjustDetail;
    block.widths = {30, 10, 4, 6};  // long, timing, bar width, gap
    ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
    EXPECT_EQ(block.bars[0].Height(), 30);
    EXPECT_EQ(block.bars[1].top - block.bars[0].top, 10);  // lower bar starts at the timing band
    EXPECT_EQ(block.bars[0].Width(), 4);
    EXPECT_EQ(block.bars[1].left - block.bars[0].left, 10);
}

// The detail sizes are lengths: a negative long-bar or timing length would
// draw bars turned over, a negative width or gap bars on one another. Such
// a block is refused, as a width list that does not suit the mode is.
TEST(Barcode1dPostal, NegativeDetailSizesAreRefused) {
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        BarcodeEncodeBlock block = MakeBlock(kBarcodeCustomer, "1540023");
        block.adjustMode = kBarcodeAdjustDetail;
        block.widths = {30, 10, 4, 6};
        block.widths[i] = -block.widths[i];
        EXPECT_EQ(CheckBarcodeBlock(block), BarcodeError::kBadBlock);
        EXPECT_EQ(CountBarcodeBars(block), BarcodeError::kBadBlock);
        EXPECT_EQ(FitBarcodeWidth(block), BarcodeError::kBadBlock);
        EXPECT_TRUE(block.bars.empty());
        block.widths[i] = 0;  // a size of nothing is no length turned over
        EXPECT_TRUE(FitBarcodeWidth(block).ok());
    }
}

TEST(Barcode1dPostal, EasyCorrectionOnlyForWideEnoughRequests) {
    BarcodeEncodeBlock block = MakeBlock(kBarcodeCustomer, "1540023");
    block.height = 204094;
    block.adjustMode = kBarcodeAdjustEasy;
    block.widths = {1, 0};
    // 40 mm = 472 pixels: g = (472 - 23) / 45 = 9, so c = 1: bars 7 + 2, pitch 7 + 1 + 7.
    ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
    EXPECT_EQ(block.bars[0].Width(), 9);
    EXPECT_EQ(block.bars[1].left - block.bars[0].left, 15);
    // 10 mm = 118 pixels: g = 2, no correction.
    block.width = barcode_test::Mm(10);
    ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
    EXPECT_EQ(block.bars[0].Width(), 7);
    // ... unless the minimum raises g to 3.
    block.widths = {1, 3};
    ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
    EXPECT_EQ(block.bars[0].Width(), 9);
}

}  // namespace
}  // namespace fv
