// Code 39 and Code 39 full ASCII: accepted input, check character, text,
// and the bars read back by zbarimg in all four directions.

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_pattern.h"

namespace fv {
namespace {

using barcode_test::FitAndDecode;
using barcode_test::MakeBlock;

struct TextCase {
    std::int32_t type;
    std::string data;
    bool check;
    BarcodeResult result;
    std::string text;  // when accepted
};

std::string Repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 20) + " len " + std::to_string(c.data.size()));
        BarcodePattern pattern;
        EXPECT_EQ(EncodeBarcodePattern(c.type, c.data, c.check, pattern), c.result);
        if (c.result == kBarcodeOk) {
            EXPECT_EQ(pattern.text, c.text);
        }
    }
}

// A plain Code 39 check character is the sum of the character values modulo 43. For "CODE 39": 12
// + 24 + 13 + 14 + 38 + 3 + 9 = 113, and 113 mod 43 = 27, which is R. Input stops at an embedded
// NUL, so "AB\0CD" encodes as "*AB*".
TEST(Barcode1dCode39, AcceptedInputAndCheckCharacter) {
    ExpectTexts({
        {kBarcodeCode39, "ABC", true, kBarcodeOk, "*ABCX*"},  // 10 + 11 + 12 = 33 -> X
        {kBarcodeCode39, "ABC", false, kBarcodeOk, "*ABC*"},
        {kBarcodeCode39, "CODE 39", true, kBarcodeOk, "*CODE 39R*"},
        {kBarcodeCode39, "-. $/+%", true, kBarcodeOk, "*-. $/+%F*"},  // 36 + ... + 42 = 273, mod 43 = 15
        {kBarcodeCode39, "A*B", false, BarcodeError::kBadCharacter, ""},
        {kBarcodeCode39, "abc", false, BarcodeError::kBadCharacter, ""},
        {kBarcodeCode39, std::string(100, '7'), false, kBarcodeOk, "*" + std::string(100, '7') + "*"},
        {kBarcodeCode39, std::string(101, '7'), false, BarcodeError::kBadLength, ""},
        // The character test comes before the length test.
        {kBarcodeCode39, std::string(101, 'a'), false, BarcodeError::kBadCharacter, ""},
        {kBarcodeCode39, std::string("AB\0CD", 5), false, kBarcodeOk, "*AB*"},
    });
}

// Full ASCII turns lowercase letters into + pairs, '!' into /A and control characters into $ or %
// pairs. The check character is taken over this expanded text: "+A+B+C" gives 41·3 + 10 + 11 + 12
// = 156, and 156 mod 43 = 27, which is R. Fifty lowercase letters expand to exactly 100 characters
// and are accepted, while 51 are refused.
TEST(Barcode1dCode39, FullAsciiExpansion) {
    ExpectTexts({
        {kBarcodeCode39FullAscii, "abc", false, kBarcodeOk, "*+A+B+C*"},
        {kBarcodeCode39FullAscii, "abc", true, kBarcodeOk, "*+A+B+CR*"},  // over the expanded text
        {kBarcodeCode39FullAscii, "A-b.c/!", false, kBarcodeOk, "*A-+B.+C/O/A*"},
        {kBarcodeCode39FullAscii, "\x01\x1f\x7f@`{", false, kBarcodeOk, "*$A%E%T%V%W%P*"},
        {kBarcodeCode39FullAscii, std::string(50, 'z'), false, kBarcodeOk, "*" + Repeat("+Z", 50) + "*"},
        {kBarcodeCode39FullAscii, std::string(51, 'z'), false, BarcodeError::kBadLength, ""},
        {kBarcodeCode39FullAscii, "A\x80", false, BarcodeError::kBadCharacter, ""},
    });
}

TEST(Barcode1dCode39, ZbarReadsEveryCharacterInEveryDirection) {
    // The 43 Code 39 data characters, which are split below into symbols of 22 and 21 characters.
    const std::string all = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        for (const std::string& data : {all.substr(0, 22), all.substr(22)}) {
            BarcodeEncodeBlock block = MakeBlock(kBarcodeCode39, data, direction);
            block.width = barcode_test::Mm(120);
            block.checkDigit = 1;
            BarcodePattern pattern;
            ASSERT_EQ(EncodeBarcodePattern(kBarcodeCode39, data, true, pattern), kBarcodeOk);
            // zbar gives the data with the check character, without the asterisks.
            EXPECT_EQ(FitAndDecode(block), "CODE-39:" + pattern.text.substr(1, pattern.text.size() - 2));
        }
    }
}

// zbar reports the expanded full ASCII text rather than the original input. No check digit is set
// on this block, so none is expected.
TEST(Barcode1dCode39, ZbarReadsTheExpandedFullAsciiText) {
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        BarcodeEncodeBlock block = MakeBlock(kBarcodeCode39FullAscii, "Ab-1/z", direction);
        block.width = barcode_test::Mm(80);
        EXPECT_EQ(FitAndDecode(block), "CODE-39:A+B-1/O+Z");
    }
}

}  // namespace
}  // namespace fv
