// Code 128 and EAN-128: the symbol values of automatic and manual set
// choice, the refused data, and the bars read back by zbarimg (every symbol
// value of the three sets included).

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_pattern.h"

namespace fv {
namespace {

using barcode_test::FitAndDecode;
using barcode_test::MakeBlock;
using Symbols = std::vector<std::int32_t>;

// The cases below use these bytes as the manual set selections, the shift and FNC1; they are not
// data characters.
const std::string kA = "\xCA", kB = "\xCB", kC = "\xCC", kShift = "\xCF", kFnc1 = "\xF1";

// Symbols run from start to stop and include the check symbol. For "12": start B is 104, the
// digits in set B are 17 and 18, and the check is (104 + 17*1 + 18*2) mod 103 = 54. The stop
// symbol has one more element than the others, which gives 6n+1 elements.
TEST(Barcode1dCode128, SymbolValues) {
    struct Case {
        const char* what;
        std::int32_t type;
        std::string data;
        Symbols symbols;  // start to stop
    };
    const Case cases[] = {
        {"letters then digits", kBarcodeCode128, "ABC123456", {104, 33, 34, 35, 99, 12, 34, 56, 23, 106}},
        {"two digits stay in B", kBarcodeCode128, "12", {104, 17, 18, 54, 106}},
        {"four digits start C", kBarcodeCode128, "12345", {105, 12, 34, 100, 21, 54, 106}},
        {"digits inside text", kBarcodeCode128, "A1234B", {104, 33, 99, 12, 34, 100, 34, 78, 106}},
        {"control byte starts A", kBarcodeCode128, "\tA", {103, 73, 100, 33, 63, 106}},
        {"NUL is data in set A",
         kBarcodeCode128,
         std::string("AB\0CD", 5),
         {104, 33, 34, 101, 64, 100, 35, 36, 78, 106}},
        {"manual sets",
         kBarcodeCode128,
         kB + "ab" + kC + "1234" + kA + "AB",
         {104, 65, 66, 99, 12, 34, 101, 33, 34, 71, 106}},
        {"shift", kBarcodeCode128, kB + "a" + kShift + "\x01" + "b", {104, 65, 98, 65, 66, 0, 106}},
        {"the later of two selections", kBarcodeCode128, kB + kC + "12", {105, 12, 14, 106}},
        {"EAN-128 digits", kBarcodeEan128, "0104912345123459", {105, 102, 1, 4, 91, 23, 45, 12, 34, 59, 3, 106}},
        {"EAN-128 letter first", kBarcodeEan128, "A1", {104, 102, 33, 17, 14, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarcodePattern pattern;
        ASSERT_EQ(EncodeBarcodePattern(c.type, c.data, false, pattern), kBarcodeOk);
        EXPECT_EQ(pattern.symbols, c.symbols);
        EXPECT_EQ(pattern.sizingLength, static_cast<std::int32_t>(c.symbols.size()) - 1);
        EXPECT_EQ(pattern.elements.size(), 6 * c.symbols.size() + 1);
    }
}

TEST(Barcode1dCode128, RefusedData) {
    struct Case {
        const char* what;
        std::int32_t type;
        std::string data;
        BarcodeResult result;
    };
    // Lengths up to 100 bytes pass. The 101 bad bytes still give kBadLength, so the length is
    // checked before the characters.
    const Case cases[] = {
        {"empty Code 128", kBarcodeCode128, "", BarcodeError::kBadLength},
        {"empty EAN-128", kBarcodeEan128, "", BarcodeError::kBadLength},
        {"101 bytes", kBarcodeCode128, std::string(101, 'A'), BarcodeError::kBadLength},
        {"101 bad bytes", kBarcodeCode128, std::string(101, '\x80'), BarcodeError::kBadLength},
        {"selection bytes only", kBarcodeCode128, kB + kC, BarcodeError::kBadCharacter},
        {"shift in set C", kBarcodeCode128, kC + "12" + kShift + "a", BarcodeError::kBadCharacter},
        {"shift at the end", kBarcodeCode128, kB + "a" + kShift, BarcodeError::kBadCharacter},
        {"odd digit in manual C", kBarcodeCode128, kC + "123", BarcodeError::kBadCharacter},
        {"letter in manual C", kBarcodeCode128, kC + "1A", BarcodeError::kBadCharacter},
        {"lower case in manual A", kBarcodeCode128, kA + "ab", BarcodeError::kBadCharacter},
        {"control byte in manual B", kBarcodeCode128, kB + "a\x01", BarcodeError::kBadCharacter},
        {"byte 0x80", kBarcodeCode128, "A\x80", BarcodeError::kBadCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarcodePattern pattern;
        EXPECT_EQ(EncodeBarcodePattern(c.type, c.data, false, pattern), c.result);
    }
    BarcodePattern pattern;
    EXPECT_EQ(EncodeBarcodePattern(kBarcodeCode128, std::string(100, 'A'), false, pattern), kBarcodeOk);
}

// The text leaves out the FNC1 that EAN-128 adds and stops at a NUL byte. A length refusal comes
// before the text is written, so the old text survives.
TEST(Barcode1dCode128, TextAndTheLengthRefusalBeforeIt) {
    BarcodeEncodeBlock block = MakeBlock(kBarcodeEan128, "0104912345123459");
    EXPECT_GT(CountBarcodeBars(block).count(), 0);
    EXPECT_EQ(block.text, "0104912345123459");  // without the added FNC1

    block = MakeBlock(kBarcodeCode128, std::string("AB\0CD", 5));
    EXPECT_GT(CountBarcodeBars(block).count(), 0);
    EXPECT_EQ(block.text, "AB");

    block = MakeBlock(kBarcodeCode128, std::string(101, 'A'));
    block.text = "untouched";
    EXPECT_EQ(CountBarcodeBars(block), BarcodeError::kBadLength);
    EXPECT_EQ(block.text, "untouched");

    // Empty data draws nothing instead of a symbol without a start character.
    block = MakeBlock(kBarcodeCode128, "");
    EXPECT_EQ(CountBarcodeBars(block), BarcodeError::kBadLength);
    EXPECT_EQ(FitBarcodeWidth(block), BarcodeError::kBadLength);
    EXPECT_TRUE(block.bars.empty());
}

// Directions run 1 to 4 and widthMm sets the target width. The result carries zbarimg's symbology
// prefix, as the expected strings show.
std::string Decoded(std::int32_t type, const std::string& data, std::int32_t direction, double widthMm = 60) {
    BarcodeEncodeBlock block = MakeBlock(type, data, direction);
    block.width = barcode_test::Mm(widthMm);
    return FitAndDecode(block);
}

TEST(Barcode1dCode128, ZbarReadsItInEveryDirection) {
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        EXPECT_EQ(Decoded(kBarcodeCode128, "Hello World 12345678", direction), "CODE-128:Hello World 12345678");
        EXPECT_EQ(Decoded(kBarcodeCode128, "AB\tC\x01\x1F", direction), "CODE-128:AB\tC\x01\x1F");
        EXPECT_EQ(Decoded(kBarcodeCode128, kB + "ab" + kC + "1234" + kA + "AB" + kShift + "c", direction),
                  "CODE-128:ab1234ABc");
        EXPECT_EQ(Decoded(kBarcodeEan128, "0104912345123459", direction), "CODE-128/GS1:0104912345123459");
        // An FNC1 inside the data separates application identifiers.
        EXPECT_EQ(Decoded(kBarcodeEan128, "10ABC" + kFnc1 + "21123", direction),
                  "CODE-128/GS1:10ABC\x1D"
                  "21123");
    }
}

// setB holds every byte from 0x20 to 0x7F. setA selects set A by hand for the control bytes, and
// that selection byte is not read back, hence substr(1). The two digit strings cover all 100 set C
// pairs, split in two so each fits its width.
TEST(Barcode1dCode128, ZbarReadsEverySymbolValue) {
    std::string setB;
    for (int c = 0x20; c < 0x80; ++c) setB += static_cast<char>(c);
    std::string setA = kA;
    for (int c = 0x00; c < 0x20; ++c) setA += static_cast<char>(c);
    setA += "AZ";
    std::string pairs1, pairs2;
    // v/10 and v%10 write each value as two digits, "00" up to "49".
    for (int v = 0; v < 50; ++v) pairs1 += std::to_string(v / 10) + std::to_string(v % 10);
    for (int v = 50; v < 100; ++v) pairs2 += std::to_string(v / 10) + std::to_string(v % 10);

    EXPECT_EQ(Decoded(kBarcodeCode128, setB, 1, 200), "CODE-128:" + setB);
    EXPECT_EQ(Decoded(kBarcodeCode128, setA, 1, 100), "CODE-128:" + setA.substr(1));
    EXPECT_EQ(Decoded(kBarcodeCode128, pairs1, 1, 100), "CODE-128:" + pairs1);
    EXPECT_EQ(Decoded(kBarcodeCode128, pairs2, 1, 100), "CODE-128:" + pairs2);
}

}  // namespace
}  // namespace fv
