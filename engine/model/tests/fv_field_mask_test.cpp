// A data field formats its value through its own mask settings: every
// setting of the field reaches the mask engine, an overflow counts as
// success with the engine's overflow text, failures come back with an
// empty text, and an empty mask formats nothing. Expected texts are the
// ones the masks' rules give; widths are code page 932 bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/format/format_mask.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "testsupport/testsupport.h"
#include "text_test_support.h"

namespace fv {
namespace {

constexpr int kOk = 0;

struct FieldCase {
    const char* mask;
    const char* value;
    const char* expected;
    int result = kOk;
    bool comma = false;
    const char* replace = "";
    const char* before = "";
    const char* after = "";
    bool null_blank = false;
    std::int32_t alignment = 1;
    std::int32_t ratio = 0;
    bool reverse = false;
};

std::string Describe(const FieldCase& c) {
    return std::string("mask \"") + c.mask + "\" value \"" + c.value + "\"" + (c.comma ? " comma" : "") +
           (*c.replace ? std::string(" replace ") + c.replace : "") + (c.null_blank ? " NullBlank" : "") +
           " alignment " + std::to_string(c.alignment) + " ratio " + std::to_string(c.ratio) +
           (c.reverse ? " reverse" : "");
}

// The field as a form would carry it: the settings are the field's members.
void SetUpField(FvData& field, const FieldCase& c) {
    field.Format = c.mask;
    field.ReplaceCharacter = c.replace;
    field.BeforeString = c.before;
    field.AfterString = c.after;
    field.Alignment = c.alignment;
    field.CharacterRatio = c.ratio;
    field.SetTextFlag(FvText::kTextComma, c.comma);
    field.SetTextFlag(FvText::kTextReverse, c.reverse);
}

void ExpectFieldFormats(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        FvData field;
        SetUpField(field, c);
        field.Value = c.value;
        std::string text = "stale";
        EXPECT_EQ(field.ApplyFormatMask(text, c.null_blank), c.result) << Describe(c);
        EXPECT_EQ(text, c.expected) << Describe(c);
        // The page's value given directly formats the same.
        field.Value = "unrelated";
        std::string direct = "stale";
        EXPECT_EQ(field.ApplyFormatMask(direct, c.value, c.null_blank), c.result) << Describe(c);
        EXPECT_EQ(direct, c.expected) << Describe(c);
    }
}

TEST(FieldMask, NumericMasks) {
    ExpectFieldFormats({
        {"ZZZ9", "12", "12"},
        {"ZZZ9", "0", "0"},
        {"ZZZ9", "-12", "-12"},
        {"zzz9", "12", "12"},  // masks are read upper-cased
        {"9999", "12", "0012"},
        {"99", "-5", "-5"},
        {"BBB9", "12", "  12"},
        {"ZZZ", "0", ""},
        {"ZZ9.99", "3.14159", "3.14"},
        {"ZZ9.99", "2.995", "3.00"},
        {"ZZ9", "12.5", "13"},
        {"ZZ9.ZZ", "1.50", "1.5"},
        {"ZZZZZ9", "1234", "1,234", kOk, true},
        {"ZZZZZ9", "-1234", "-1,234", kOk, true},
        {"ZZZZZ9", "1234", "1234", kOk, false},
        {"ZZZ,ZZ9", "1080", "1,080", kOk, false},  // the commas written into the mask
        {"ZZZ9", "12", "￥12円", kOk, false, "", "￥", "円"},
    });
}

TEST(FieldMask, OverflowCountsAsSuccessWithTheOverflowText) {
    ExpectFieldFormats({
        {"ZZ9", "1234", "234"},
        {"ZZ9", "1234", "###", kOk, false, "#"},
        {"ZZ9", "1234", "￥###円", kOk, false, "#", "￥", "円"},
        {"XXX", "ABCD", "ABC"},
    });
    // The engine itself calls the same values a cut (-3).
    CFormatMask engine;
    engine.mask = "ZZ9";
    engine.value = "1234";
    std::string text;
    EXPECT_EQ(engine.FormatValue(text), CFormatMask::kCutToFit);
}

TEST(FieldMask, FailuresComeBackWithAnEmptyText) {
    ExpectFieldFormats({
        {"***9", "12", "", CFormatMask::kInvalidMask},     // a check-protection mask holds only * and .
        {"ZZ,,ZZ9", "12", "", CFormatMask::kInvalidMask},  // a written comma stands between positions
        {"Q9", "12", "", CFormatMask::kInvalidMask},
        {"ZZ9", "12a", "", CFormatMask::kNotANumber},
        {"ZZ9", "1-2", "", CFormatMask::kNotANumber},
    });
}

TEST(FieldMask, AnEmptyValueIsBlankOnlyWithNullBlank) {
    ExpectFieldFormats({
        {"ZZZ9", "", "", kOk, false, "", "", "", true},
        {"ZZZ9", "", "0"},
        {"9999", "", "0000"},
        {"XXXX", "", ""},
        {"XXXX", "", "", kOk, false, "", "", "", true},
    });
}

// A field without a mask formats nothing, whatever its value: the engine
// refuses the empty mask. So the renderer draws such a field empty and the
// automation layer refuses every text for it; forms give each field the
// program fills a mask (a character mask for free text).
TEST(FieldMask, AnEmptyMaskFormatsNothing) {
    for (const char* value : {"", "0", "12", "お届け先"}) {
        for (bool null_blank : {false, true}) {
            FvData field;
            field.Value = value;
            std::string text = "stale";
            EXPECT_EQ(field.ApplyFormatMask(text, null_blank), CFormatMask::kInvalidMask) << value;
            EXPECT_EQ(text, "") << value;
        }
    }
}

TEST(FieldMask, CharacterMasksCountCodePage932Widths) {
    ExpectFieldFormats({
        {"XXX", "あA", "あA"},                                            // 4 + 2 units fit the budget of 6
        {"XXX", "Aあい", "Aあ"},                                          // 2 + 4 fit, the next 4 would not
        {"XXX", "ｱｲｳｴ", "ｱｲｳ"},                                           // half-width katakana is one byte each
        {"ＫＫ", "あいう", "あい"},                                       // ratio 2:1: budget 8, full-width 4 each
        {"ＫＫ", "ABCDE", "ABCD"},                                        // half-width 2 each
        {"ＫＫ", "あいう", "あい", kOk, false, "", "", "", false, 1, 1},  // 3:2: budget 6, full-width 3
        {"ＫＫ", "ABCD", "ABC", kOk, false, "", "", "", false, 1, 1},
        {"ｋｋ", "ABCDE", "ABCD"},                                        // full-width letters are upper-cased too
        {"AAA", "あいう", "あい", kOk, false, "", "", "", false, 1, 1},   // 3:2: 3 + 3 in a budget of 6
        {"AAA", "あいう", "あ", kOk, false, "", "", "", false, 1, 0},     // 2:1: 4 + 4 would not fit
        {"NN", "あいう", "あい"},                                         // N counts characters
        {"XX", "ABCD", "CD", kOk, false, "", "", "", false, 2},           // right alignment keeps the right end
        {"XX", "ABCD", "CD", kOk, false, "", "", "", false, 1, 0, true},  // so does Reverse
        {"XX", "ABCD", "AB", kOk, false, "", "", "", false, 3},
        {"XXXX", "12", "12", kOk, true, "#", "￥", "円"},  // comma, replacement and texts are numeric only
    });
}

// The widths the expectations above rely on, from Python's cp932 codec.
TEST(FieldMask, WidthsAgreeWithPythonsCodePage932) {
    const auto result = testsupport::run_python(
        "import sys\n"
        "for s in sys.argv[1:]: print(len(s.encode('cp932')))\n",
        {"あA", "Aあ", "ｱｲｳ", "あい", "ＫＫ"});
    EXPECT_EQ(result.out, "3\n3\n3\n4\n4\n");
}

TEST(FieldMask, ListCellsFormatWithTheirOwnMasks) {
    auto list = testing::MakeList(2, 1, 0, 0, false);
    PropertyValue spec = std::string("0:0:1234567");
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, spec), nullptr);
    FvData& number = *list->GetCell(0, 0);  // mask ZZZ9
    number.ReplaceCharacter = "*";
    number.BeforeString = number.AfterString = "";
    number.SetTextFlag(FvText::kTextComma, false);
    std::string text;
    EXPECT_EQ(number.ApplyFormatMask(text, false), kOk);
    EXPECT_EQ(text, "****");

    list->ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, std::string("1:0:全角あいうえ")), nullptr);
    FvData& name = *list->GetCell(1, 0);  // mask XXXXXX: 12 units
    name.Alignment = 1;
    name.SetTextFlag(FvText::kTextReverse, false);
    EXPECT_EQ(name.ApplyFormatMask(text, false), kOk);
    EXPECT_EQ(text, "全角あ");
}

TEST(FieldMask, MaskSettingsLoadedFromAFileStillFormat) {
    FvData read;
    testing::LoadChunk(read, testing::GoldenText("data"));  // ZZZZZ9, Comma, "#", "￥", "円", Reverse
    std::string text;
    EXPECT_EQ(read.ApplyFormatMask(text, "98765", false), kOk);
    EXPECT_EQ(text, "￥98,765円");
    EXPECT_EQ(read.ApplyFormatMask(text, "", true), kOk);
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace fv
