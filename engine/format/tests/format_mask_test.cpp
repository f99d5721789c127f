#include "engine/format/format_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv {
namespace {

constexpr int kOk = CFormatMask::kFormatted;
constexpr int kInvalid = CFormatMask::kInvalidMask;
constexpr int kNaN = CFormatMask::kNotANumber;
constexpr int kCut = CFormatMask::kCutToFit;

struct Case {
    const char* mask;
    const char* value;
    const char* expected;
    int result = kOk;
    // Settings; the defaults are those of a fresh field.
    bool comma = false;
    const char* replace = "";
    const char* before = "";
    const char* after = "";
    bool null_blank = false;
    std::int32_t alignment = CFormatMask::kAlignLeft;
    std::int32_t ratio = 0;
    bool reverse = false;
};

std::string Describe(const Case& c) {
    return std::string("mask \"") + c.mask + "\" value \"" + c.value + "\"" + (c.comma ? " comma" : "") +
           (*c.replace ? std::string(" replace ") + c.replace : "") + (c.null_blank ? " NullBlank" : "") +
           " alignment " + std::to_string(c.alignment) + " ratio " + std::to_string(c.ratio) +
           (c.reverse ? " reverse" : "");
}

void ExpectFormats(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        CFormatMask fm;
        fm.mask = c.mask;
        fm.value = c.value;
        fm.comma = c.comma;
        fm.replace_character = c.replace;
        fm.before_string = c.before;
        fm.after_string = c.after;
        fm.alignment = c.alignment;
        fm.character_ratio = c.ratio;
        fm.reverse = c.reverse;
        fm.SetNullBlank(c.null_blank);
        std::string text = "stale";
        const int result = fm.FormatValue(text);
        EXPECT_EQ(text, c.expected) << Describe(c);
        EXPECT_EQ(result, c.result) << Describe(c);
    }
}

TEST(FormatMask, FreshMaskHasTheFieldDefaults) {
    CFormatMask fm;
    EXPECT_EQ(fm.alignment, CFormatMask::kAlignLeft);
    EXPECT_EQ(fm.character_ratio, 0);
    EXPECT_FALSE(fm.comma);
    EXPECT_FALSE(fm.reverse);
    EXPECT_FALSE(fm.GetNullBlank());
    // Nothing set at all: the empty mask is refused.
    std::string text = "stale";
    EXPECT_EQ(fm.FormatValue(text), kInvalid);
    EXPECT_EQ(text, "");
}

TEST(FormatMask, ParseTellsTheKindOfAMask) {
    struct KindCase {
        std::string mask;
        int kind;
    };
    const std::vector<KindCase> cases = {
        // Numeric.
        {"ZZZ9", 1},
        {"BB99", 1},
        {"9999", 1},
        {"9", 1},
        {"B", 1},
        {"Z", 1},
        {"***", 1},
        {"**.**", 1},
        {"*.", 1},
        {"9.", 1},
        {"Z.ZZ", 1},
        {"B.BB", 1},
        {"ZZ9.99", 1},
        {"ZZ9.**", 1},
        {"BB9.BB", 1},
        {"zz9.zz", 1},
        {"bb9", 1},
        {"ZZZ,ZZ9", 1},  // thousands commas written into the mask
        {"9,999.99", 1},
        {"***,***.**", 1},
        {std::string(1024, '9'), 1},
        // Character.
        {"XXX", 2},
        {"AAAA", 2},
        {"N", 2},
        {"aaa", 2},
        {"xx", 2},
        {"ＫＫ", 2},
        {"ｋｋ", 2},
        // Invalid.
        {"", -1},                      // empty
        {std::string(1025, '9'), -1},  // over 1024
        {std::string(513, 'K'), -1},   // not a mask
        {"***9", -1},                  // "*" masks hold only "*" and "."
        {"*.9", -1},
        {"*.*.*", -1},  // one point at most
        {",999", -1},   // a written comma stands between integer positions
        {"999,", -1},
        {"9,,999", -1},
        {"9.9,9", -1},
        {"Z,Z9Z", -1},
        {"Z9Z", -1},
        {"ZB", -1},
        {"9B", -1},
        {"9Z", -1},
        {"B9B", -1},
        {"9*", -1},
        {"Z*.99", -1},
        {"99.", -1},  // a point further right needs decimals
        {".99", -1},
        {"9..9", -1},
        {"9.9Z", -1},
        {"9.9.9", -1},
        {"9 9", -1},
        {"AX", -1},
        {"XA", -1},
        {"ＫK", -1},
        {"KK", -1},
        {"Q", -1},
        {"-9", -1},
        {"＊", -1},
    };
    for (const auto& c : cases) {
        CFormatMask fm;
        EXPECT_EQ(fm.Parse(c.mask), c.kind) << "mask \"" << c.mask.substr(0, 40) << "\" length " << c.mask.size();
    }
    // The longest mask is counted in code-page-932 bytes: 512 full-width K
    // fit, 513 do not.
    std::string k512;
    for (int i = 0; i < 512; ++i) k512 += "Ｋ";
    CFormatMask fm;
    EXPECT_EQ(fm.Parse(k512), 2);
    EXPECT_EQ(fm.Parse(k512 + "Ｋ"), -1);
    EXPECT_EQ(fm.Parse("\xFF\xFE"), -1);  // no text at all
}

TEST(FormatMask, NumericMasksPlaceDigitsBlanksAndZeros) {
    ExpectFormats({
        {"ZZZ9", "12", "12"},   {"ZZZ9", "0", "0"},       {"ZZZ9", "-12", "-12"},
        {"9999", "12", "0012"}, {"9999", "-12", "-012"},  // the sign takes a leading zero's place
        {"99", "-5", "-5"},     {"BBB9", "12", "  12"},   {"BBB9", "-12", " -12"},
        {"BBB9", "0", "   0"},  {"ZZZ", "0", ""},         {"ZZZ", "5", "5"},
        {"ZZ99", "5", "05"},    {"ZZ9999", "-5", "-005"}, {"zz9", "12", "12"},  // masks are upper-cased
        {"ZZ9", "+12", "12"},   {"ZZ9", "007", "7"},      {"ZZ9", "-0", "-0"},
        {"***", "12", "*12"},   {"*****", "12", "***12"}, {"*****", "-12", "**-12"},
    });
}

TEST(FormatMask, NumericMasksRoundHalfUpOnTheMagnitude) {
    ExpectFormats({
        {"ZZ9.99", "3.14159", "3.14"},
        {"ZZ9.99", "2.995", "3.00"},
        {"ZZ9.99", "2.994", "2.99"},
        {"ZZ9.99", "-2.995", "-3.00"},
        {"ZZ9.99", "9.999", "10.00"},
        {"ZZ9.99", "1.001", "1.00"},
        {"ZZ9.99", "0.004", "0.00"},
        {"ZZ9.99", ".5", "0.50"},
        {"ZZ9.99", "-.5", "-0.50"},
        {"ZZ9.99", "5.", "5.00"},
        {"ZZ9", "12.5", "13"},
        {"ZZ9", "12.49", "12"},
        {"ZZ9", "-12.5", "-13"},
        {"ZZ9", "99.5", "100"},
        {"9.", "3.7", "4"},
        {"9.", "3.2", "3"},
        {"ZZ9.9", "0.95", "1.0"},
    });
}

TEST(FormatMask, DecimalPositionsAndThePoint) {
    ExpectFormats({
        {"ZZ9.ZZ", "1.50", "1.5"},
        {"ZZ9.ZZ", "1", "1"},
        {"ZZ9.ZZ", "1.05", "1.05"},
        {"Z.ZZ", ".5", ".5"},
        {"ZZZ.99", "-0.5", "-.50"},
        {"9.BB", "1.5", "1.5 "},
        {"9.BB", "1", "1   "},
        {"ZZ9.99", "1", "1.00"},
        {"ZZ9.99", "-0.5", "-0.50"},
        {"BB9.99", "-0.5", " -0.50"},
        {"BBB.99", "-0.5", "  -.50"},
        {"BBBBBB9.99", "-12.5", "    -12.50"},
        // Check protection: a zero value is all "*".
        {"***.**", "0", "******"},
        {"***.**", "", "******"},
        {"***.**", "0.5", "**0.50"},
        {"***.**", "-0.5", "*-0.50"},
        {"***.**", "12.5", "*12.50"},
        {"***.**", "12", "*12.00"},
    });
}

TEST(FormatMask, CommasGroupThousandsAndKeepTheSignInFront) {
    ExpectFormats({
        {"ZZZZZ9", "1234", "1,234", kOk, true},
        {"ZZZZZ9", "-1234", "-1,234", kOk, true},
        {"ZZZZZ9", "-123", "-123", kOk, true},
        {"ZZZZZ9", "123456", "123,456", kOk, true},
        {"ZZZZZ9", "0", "0", kOk, true},
        {"ZZZZZZZZ9", "-1234567", "-1,234,567", kOk, true},
        {"ZZZZZZ9.99", "1234.567", "1,234.57", kOk, true},
        {"ZZ9", "123", "123", kOk, true},  // short masks get no slots
        {"9999", "12", "0,012", kOk, true},
        {"9999", "-12", " -012", kOk, true},  // the sign takes the comma's place
        {"999999", "-12", "-00,012", kOk, true},
        {"ZZ9999", "-5", "-0,005", kOk, true},
        // A comma slot takes the position left of it: Z here, so the
        // comma before 005 falls away with the zeros.
        {"ZZZ999", "5", "005", kOk, true},
        {"ZZZ999", "1234", "1,234", kOk, true},
        {"BBBBB9", "1234", "  1,234", kOk, true},
        {"*****", "12", "****12", kOk, true},
        {"******", "1234", "**1,234", kOk, true},
    });
}

// A mask written with its commas, as a designer sees the mask of a field
// with the comma flag, prints as that mask without them and the flag set.
TEST(FormatMask, MasksWrittenWithCommasGroupLikeTheCommaFlag) {
    ExpectFormats({
        {"ZZZ,ZZ9", "1080", "1,080"},
        {"ZZZ,ZZZ,ZZ9", "1234567", "1,234,567"},
        {"ZZZ,ZZZ,ZZ9", "-1234567", "-1,234,567"},
        {"ZZZ,ZZ9", "0", "0"},
        {"ZZZ,ZZ9", "1234567", "234,567", kCut},  // six digit positions
        {"ZZZ,ZZ9", "1234567", "#######", kCut, false, "#"},
        {"9,999", "12", "0,012"},
        {"BBB,BB9", "1234", "  1,234"},
        {"***,***.**", "1234.5", "**1,234.50"},
        {"Z,ZZZ,ZZ9.99", "1234.567", "1,234.57"},
        {"ZZZ,ZZ9", "1080", "¥1,080円", kOk, false, "", "¥", "円"},
        {"zzz,zz9", "1080", "1,080", kOk, true},  // the flag as well changes nothing
    });
    const std::vector<std::pair<std::string, std::string>> twins = {
        {"ZZZ,ZZ9", "ZZZZZ9"}, {"9,999,999.99", "9999999.99"}, {"B,BBB", "BBBB"},
        {"***,***", "******"}, {"Z,ZZZZ9", "ZZZZZ9"},  // a comma off the thousands still groups by three
    };
    for (const auto& [written, plain] : twins) {
        for (const char* value : {"0", "7", "-7", "1234", "-1234", "99999", "123456.789", "-0.5", ""}) {
            CFormatMask with_commas, with_flag;
            with_commas.mask = written;
            with_flag.mask = plain;
            with_flag.comma = true;
            with_commas.value = with_flag.value = value;
            std::string a, b;
            EXPECT_EQ(with_commas.FormatValue(a), with_flag.FormatValue(b)) << written << " " << value;
            EXPECT_EQ(a, b) << written << " " << value;
        }
    }
}

TEST(FormatMask, NumbersThatDoNotFitAreCutOrReplaced) {
    ExpectFormats({
        {"ZZ9", "1234", "234", kCut},
        {"ZZ9", "1234", "###", kCut, false, "#"},
        {"ZZ9", "-123", "123", kCut},
        {"ZZ9.99", "1234.5", "234.50", kCut},
        {"ZZ9.99", "1234.5", "¥******円", kCut, false, "*", "¥", "円"},
        {"ZZ9.99", "999.995", "000.00", kCut},  // the rounding carry overflows
        {"ZZ9.99", "1234.5", "＃＃＃＃＃＃", kCut, false, "＃"},
        // With commas the replacement covers the comma slots too.
        {"ZZZZZ9", "1234567", "234,567", kCut, true},
        {"ZZZZZ9", "1234567", "#######", kCut, true, "#"},
        {"9.", "12", "#", kCut, false, "#"},
    });
}

TEST(FormatMask, TextsBeforeAndAfterTheNumber) {
    ExpectFormats({
        {"ZZ9", "12", "¥12円", kOk, false, "", "¥", "円"},
        {"ZZZZZ9", "-1234", "¥-1,234円", kOk, true, "", "¥", "円"},
        {"BBB9", "12", "  ¥12", kOk, false, "", "¥"},  // after the blanks
        {"BBB9", "1234", "¥1234", kOk, false, "", "¥"},
        {"9.BB", "1.5", "1.5円 ", kOk, false, "", "", "円"},  // before the blanks
        {"9.BB", "1", "1円   ", kOk, false, "", "", "円"},
        {"9.BB", "1.25", "1.25円", kOk, false, "", "", "円"},
        {"ZZ9", "1234", "¥234円", kCut, false, "", "¥", "円"},
    });
}

TEST(FormatMask, EmptyValuesAndNullBlank) {
    ExpectFormats({
        {"ZZ9", "", "0"},
        {"ZZ9", "", "", kOk, false, "", "", "", true},
        {"999", "", "000"},
        {"999.99", "", "", kOk, false, "", "¥", "円", true},
        {"ZZZ", "", ""},
        {"XXX", "", "", kOk, false, "", "", "", true},
        {"XXX", "", ""},
        // NullBlank does not hide a zero that was given.
        {"ZZ9", "0", "0", kOk, false, "", "", "", true},
    });
}

TEST(FormatMask, ValuesThatAreNoNumbersAreRefused) {
    std::vector<Case> cases;
    for (const char* v :
         {"abc", "1-2", "1.2.3", "+-1", "--1", " 12", "12 ", "1e5", ".", "-.", "1,234", "１２", "0x10"}) {
        cases.push_back({"ZZ9.99", v, "", kNaN});
    }
    ExpectFormats(cases);
}

TEST(FormatMask, InvalidMasksGiveAnEmptyText) {
    ExpectFormats({
        {"", "12", "", kInvalid},
        {"", "", "", kInvalid, false, "", "", "", true},
        {"***9", "12", "", kInvalid},
        {"9,999,", "1234", "", kInvalid},
        {"Z9Z", "1", "", kInvalid, false, "#", "¥", "円"},
        {"KKK", "abc", "", kInvalid},
    });
}

TEST(FormatMask, DigitsBeyondSixtyFourBitsStayExact) {
    const std::string mask30 = std::string(29, 'Z') + "9";
    const std::string big = "123456789012345678901234567";
    const std::string decimal_mask = "9." + std::string(25, '9');
    ExpectFormats({
        {mask30.c_str(), big.c_str(), big.c_str()},
        {mask30.c_str(), ("-" + big).c_str(), ("-" + big).c_str()},
        {mask30.c_str(), "99999999999999999999.5", "100000000000000000000"},
        {mask30.c_str(), "18446744073709551616", "18446744073709551616"},  // 2^64
        {decimal_mask.c_str(), "0.12345678901234567890123456", "0.1234567890123456789012346"},
        {"ZZ9", "18446744073709551616", "616", kCut},
    });
}

TEST(FormatMask, CharacterMasksCutByWidth) {
    const int right = CFormatMask::kAlignRight;
    const int centre = CFormatMask::kAlignCentre;
    ExpectFormats({
        {"XXX", "ABCD", "ABC", kCut},
        {"XXX", "ABC", "ABC"},
        {"XXX", "あA", "あA"},  // 4 + 2 units
        {"XXX", "AあB", "Aあ", kCut},
        {"XX", "あい", "あ", kCut},
        {"XX", "ｱｲｳ", "ｱｲ", kCut},  // half-width katakana
        {"XXX", "ｶﾞｷﾞ", "ｶﾞｷ", kCut},
        {"XX", "−A", "−", kCut},  // U+2212 is the full-width minus of the code page
        {"XX", "😀A", "😀A"},       // no code-page form: its one-byte substitute
        {"xxx", "ABCD", "ABC", kCut},
        // Full-width K: 2:1 keeps two full-width or four half-width characters.
        {"ＫＫ", "あい", "あい"},
        {"ＫＫ", "ABCD", "ABCD"},
        {"ＫＫ", "あいう", "あい", kCut},
        {"ＫＫ", "ABCDE", "ABCD", kCut},
        {"ＫＫ", "あAB", "あAB"},
        // 3:2: a full-width character is three half-width units.
        {"ＫＫ", "あい", "あい", kOk, false, "", "", "", false, 1, 1},
        {"ＫＫ", "ABC", "ABC", kOk, false, "", "", "", false, 1, 1},
        {"ＫＫ", "ABCD", "ABC", kCut, false, "", "", "", false, 1, 1},
        {"ＫＫ", "あAB", "あA", kCut, false, "", "", "", false, 1, 1},
        {"AAA", "あい", "あ", kCut},
        {"AAA", "あい", "あい", kOk, false, "", "", "", false, 1, 1},
        {"AAA", "あいう", "あい", kCut, false, "", "", "", false, 1, 1},
        {"XXX", "あい", "あ", kCut, false, "", "", "", false, 1, 1},  // X ignores the ratio
        // N counts characters.
        {"NNN", "あいうえ", "あいう", kCut},
        {"NNN", "AB", "AB"},
        {"NNN", "AあB", "AあB"},
        // Right alignment or Reverse keep the end of the text.
        {"XX", "ABCD", "CD", kCut, false, "", "", "", false, right},
        {"XX", "ABCD", "CD", kCut, false, "", "", "", false, CFormatMask::kAlignLeft, 0, true},
        {"XX", "ABCD", "AB", kCut, false, "", "", "", false, centre},
        {"XXX", "AいB", "いB", kCut, false, "", "", "", false, right},
        {"XX", "ABCD", "AB", kCut, false, "", "", "", false, CFormatMask::kAlignEven},
        // Texts before and after, comma and replacement do not apply.
        {"XX", "ABCD", "AB", kCut, true, "#", "¥", "円"},
        {"XXXX", "1234", "1234", kOk, true, "#", "¥", "円"},
    });
}

// A number cut to its rightmost characters would print another amount
// (",999,999,999,998" for -1,999,999,999,998): a character mask keeps a
// formatted number whole, whatever its width; any other text is cut.
TEST(FormatMask, CharacterMasksKeepANumberWhole) {
    const int right = CFormatMask::kAlignRight;
    const int left = CFormatMask::kAlignLeft;
    ExpectFormats({
        {"XXXXXXXXXXXXXXXX", "-1,999,999,999,998", "-1,999,999,999,998", kOk, false, "", "", "", false, right},
        {"XXXXXXXXXXXXXXXX", "-1,999,999,999,998", "-1,999,999,999,998"},
        {"XXX", "12345", "12345", kOk, false, "", "", "", false, left, 0, true},
        {"XXXX", "+1234.50", "+1234.50", kOk, false, "", "", "", false, right},
        {"XXXX", "1,234 ", "1,234 ", kOk, false, "", "", "", false, right},      // a row amount with its blank
        {"XXXX", "(-2,147)", "(-2,147)", kOk, false, "", "", "", false, right},  // a goods amount
        {"NN", "123", "123"},
        {"ＫＫ", "123456789", "123456789"},
        // Not numbers: cut as before.
        {"XXXX", "******", "****", kCut, false, "", "", "", false, right},
        {"XXXX", "No.12345", "2345", kCut, false, "", "", "", false, right},
        {"XXXX", "12,345円", "45円", kCut, false, "", "", "", false, right},
        {"XXXX", "1.2.3.4", ".3.4", kCut, false, "", "", "", false, right},
        {"XX", "(123", "(1", kCut},
        {"XX", "-,12", "-,", kCut},
        {"XX", "１２３", "１", kCut},  // full-width digits are text
    });
}

TEST(FormatMask, OneObjectFormatsAgainAfterItsSettingsChange) {
    CFormatMask fm;
    std::string text;
    fm.mask = "XX";
    fm.value = "ABCD";
    EXPECT_EQ(fm.FormatValue(text), kCut);
    EXPECT_EQ(text, "AB");
    fm.mask = "ZZ9";
    fm.value = "12";
    EXPECT_EQ(fm.FormatValue(text), kOk);
    EXPECT_EQ(text, "12");
    fm.mask = "bad";
    EXPECT_EQ(fm.FormatValue(text), kInvalid);
    EXPECT_EQ(text, "");
    // Parse alone does not disturb the next formatting.
    fm.mask = "9999";
    EXPECT_EQ(fm.Parse("XXX"), 2);
    EXPECT_EQ(fm.FormatValue(text), kOk);
    EXPECT_EQ(text, "0012");
}

TEST(FormatMask, InsertValueCommasGroupsTheIntegerPart) {
    struct CommaCase {
        std::string value;
        std::string expected;
    };
    const std::vector<CommaCase> cases = {
        {"1234567.5", "1,234,567.5"},  {"123", "123"},        {"1234", "1,234"},
        {"12345.6789", "12,345.6789"}, {"-1234", "-1,234"},   {"-123", "-123"},
        {"+123456", "+123,456"},       {".5", ".5"},          {"", ""},
        {"1234.", "1,234."},           {"abcdef", "abc,def"},
    };
    for (const auto& c : cases) {
        std::string v = c.value;
        EXPECT_EQ(InsertValueCommas(v), c.expected.size()) << c.value;
        EXPECT_EQ(v, c.expected) << c.value;
    }
}

}  // namespace
}  // namespace fv
