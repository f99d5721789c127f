// NW-7 (Codabar): accepted input, the check character before the stop
// character, and the bars read back by zbarimg.

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_pattern.h"

namespace fv {
namespace {

using barcode_test::FitAndDecode;
using barcode_test::MakeBlock;

TEST(Barcode1dNw7, AcceptedInputAndCheckCharacter) {
    // Each case gives the data, whether a check character is added, the expected result, and the
    // pattern text; the text is compared only when the result is kBarcodeOk.
    struct Case {
        std::string data;
        bool check;
        BarcodeResult result;
        std::string text;
    };
    const Case cases[] = {
        {"A1234B", true, kBarcodeOk, "A12345B"},  // 16+1+2+3+4+17 = 43; (16 - 11) mod 16 = 5
        {"A1234B", false, kBarcodeOk, "A1234B"},
        {"A0123456789-$:/.+B", true, kBarcodeOk, "A0123456789-$:/.+7B"},
        {"C0000D", true, kBarcodeOk, "C0000$D"},  // 18 + 19 = 37; 16 - 5 = 11 -> "$"
        {"1234", false, kBarcodeOk, "1234"},      // start and stop are the data's business
        {"A12a4B", false, BarcodeError::kBadCharacter, ""},
        {"A12*4B", false, BarcodeError::kBadCharacter, ""},
        {std::string(30, '1'), true, kBarcodeOk, std::string(29, '1') + "21"},  // 30 mod 16 = 14 -> 2
        {std::string(31, '1'), false, BarcodeError::kBadLength, ""},
        // The length test comes before the character test.
        {std::string(31, 'x'), false, BarcodeError::kBadLength, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A fresh pattern per case keeps text from an earlier case out of the comparison.
        BarcodePattern pattern;
        EXPECT_EQ(EncodeBarcodePattern(kBarcodeNw7, c.data, c.check, pattern), c.result);
        if (c.result == kBarcodeOk) {
            EXPECT_EQ(pattern.text, c.text);
        }
    }
}

TEST(Barcode1dNw7, ZbarReadsEveryCharacterInEveryDirection) {
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        // Together the three strings use every digit, every symbol character and each of the four
        // start/stop letters A to D.
        for (const std::string data : {"A0123456789B", "C-$:/.+D", "D5B"}) {
            BarcodeEncodeBlock block = MakeBlock(kBarcodeNw7, data, direction);
            block.width = barcode_test::Mm(60);
            // checkDigit = 1 makes the painted bars carry the check character, so the expected
            // text comes from an encoding with check set to true.
            block.checkDigit = 1;
            BarcodePattern pattern;
            ASSERT_EQ(EncodeBarcodePattern(kBarcodeNw7, data, true, pattern), kBarcodeOk);
            // FitAndDecode returns zbar's type and data joined by a colon, or else a count, fit or
            // symbol-count text, which then shows in the mismatch.
            EXPECT_EQ(FitAndDecode(block), "Codabar:" + pattern.text);
        }
    }
}

}  // namespace
}  // namespace fv
