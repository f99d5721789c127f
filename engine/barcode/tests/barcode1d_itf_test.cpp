// Interleaved 2 of 5: the check digit only evens an odd count, and the
// bars read back by zbarimg.

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_pattern.h"

namespace fv {
namespace {

using barcode_test::FitAndDecode;
using barcode_test::MakeBlock;

// ITF appends a check digit only when the digit count is odd, whatever the check flag says. Digits
// are weighted 3, 1, 3, … starting from the right, and the check digit brings the sum up to a
// multiple of ten. For 29 nines: 15·27 + 14·9 = 531, so the check digit is 9.
TEST(Barcode1dItf, CheckDigitOnlyForAnOddCount) {
    struct Case {
        std::string data;
        bool check;
        BarcodeResult result;
        std::string text;
    };
    const Case cases[] = {
        {"12345", false, kBarcodeOk, "123457"},  // 5*3 + 4 + 3*3 + 2 + 1*3 = 33
        {"12345", true, kBarcodeOk, "123457"},
        {"123456", true, kBarcodeOk, "123456"},
        {"123456", false, kBarcodeOk, "123456"},
        {"1", false, kBarcodeOk, "17"},
        {std::string(29, '9'), false, kBarcodeOk, std::string(30, '9')},  // 29 nines: check 9
        {std::string(30, '9'), false, kBarcodeOk, std::string(30, '9')},
        {std::string(31, '9'), false, BarcodeError::kBadLength, ""},
        {std::string(31, 'x'), false, BarcodeError::kBadLength, ""},  // length before characters
        {"12a4", false, BarcodeError::kBadCharacter, ""},
        {"-1234", false, BarcodeError::kBadCharacter, ""},
    };
    // A length over 30 is reported before any bad character, as the run of 31 'x' shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        BarcodePattern pattern;
        EXPECT_EQ(EncodeBarcodePattern(kBarcodeItf, c.data, c.check, pattern), c.result);
        if (c.result == kBarcodeOk) {
            EXPECT_EQ(pattern.text, c.text);
        }
    }
}

// "123457" has three digit pairs of 10 interleaved elements each, so 4 + 30 + 3 elements. The
// third element from the end is the stop's wide bar.
TEST(Barcode1dItf, BarsOfStartPairsAndStop) {
    BarcodePattern pattern;
    ASSERT_EQ(EncodeBarcodePattern(kBarcodeItf, "123457", false, pattern), kBarcodeOk);
    // Start: 4 narrow elements; each pair: 10 interleaved; stop: wide bar, narrow space, narrow bar.
    EXPECT_EQ(pattern.elements.size(), 4u + 30u + 3u);
    EXPECT_EQ(pattern.elements.back().width, BarWidth::kNarrow);
    EXPECT_EQ(pattern.elements[pattern.elements.size() - 3].width, BarWidth::kWide);
    EXPECT_TRUE(pattern.elements[pattern.elements.size() - 3].isBar);
}

// "12345" is odd, so its pattern text ends in the appended 7 even with the check flag false. The
// expected zbar output therefore uses pattern.text rather than the raw data.
TEST(Barcode1dItf, ZbarReadsItInEveryDirection) {
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        for (const std::string data : {"0123456789", "12345", "98765432109876543210"}) {
            BarcodeEncodeBlock block = MakeBlock(kBarcodeItf, data, direction);
            block.width = barcode_test::Mm(70);
            BarcodePattern pattern;
            ASSERT_EQ(EncodeBarcodePattern(kBarcodeItf, data, false, pattern), kBarcodeOk);
            EXPECT_EQ(FitAndDecode(block), "I2/5:" + pattern.text);
        }
    }
}

}  // namespace
}  // namespace fv
