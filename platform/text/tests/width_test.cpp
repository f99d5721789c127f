// Narrow and wide forms of text.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"
#include "python_oracle.h"

namespace platform::text {
namespace {

struct Case {
    const char* wide;
    const char* narrow;
};

// Pairs that convert both ways.
const Case kBothWays[] = {
    {"ＡＢＣｘｙｚ０１２９", "ABCxyz0129"},
    {"！＃＄％＆（）＊＋，－．／：；＜＝＞？＠［］＾＿｀｛｜｝", "!#$%&()*+,-./:;<=>?@[]^_`{|}"},
    {"＂＇＼～", "\"'\\~"},
    {"花　束", "花 束"},
    {"アイウエオヲンァィゥェォャュョッー", "ｱｲｳｴｵｦﾝｧｨｩｪｫｬｭｮｯｰ"},
    {"ガギグゲゴザジズゼゾダヂヅデドバビブベボ", "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"},
    {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
    {"ヴ", "ｳﾞ"},
    {"。「」、・゛゜", "｡｢｣､･ﾞﾟ"},
    {"ア゛カ゜ッ゛", "ｱﾞｶﾟｯﾞ"},  // marks that do not combine stay marks
    {"ワ゛ヲ゛", "ﾜﾞｦﾞ"},        // ヷ and ヺ have no code-page-932 form
    {"￥", "¥"},
    {"ひらがな漢字ヵヶヮヰヱ", "ひらがな漢字ヵヶヮヰヱ"},
    {"\t\r\n", "\t\r\n"},
    {"", ""},
    {"フラワーショップ　ハナコ（株）", "ﾌﾗﾜｰｼｮｯﾌﾟ ﾊﾅｺ(株)"},
};

TEST(Width, NarrowAndWideFormsBothWays) {
    for (const auto& c : kBothWays) {
        EXPECT_EQ(to_narrow(c.wide), c.narrow) << c.wide;
        EXPECT_EQ(to_wide(c.narrow), c.wide) << c.narrow;
    }
}

TEST(Width, NarrowOnlyForms) {
    const Case cases[] = {
        {"ヷヺ", "ﾜﾞｦﾞ"},
        {"カ\u3099ハ\u309A", "ｶﾞﾊﾟ"},          // decomposed voiced marks
        {"届か\u3099先ほ\u309A", "届が先ぽ"},  // composed first, so a hiragana stays whole
        {"う\u3099", "うﾞ"},                   // ゔ, which the code page lacks, is not composed
        {"〜−", "~-"},                         // JIS variants of ～ and －
        {"ｱｲｳabc", "ｱｲｳabc"},                  // already narrow
        {"“”‘’￠￡￢￣￤", "“”‘’￠￡￢￣￤"},  // no narrow form in the code page
    };
    for (const auto& c : cases) EXPECT_EQ(to_narrow(c.wide), c.narrow) << c.wide;
}

TEST(Width, WideOnlyForms) {
    const Case cases[] = {
        {"ガ", "ｶﾞ"},
        {"゛カ", "ﾞｶ"},
        {"ＡＢＣ", "ＡＢＣ"},
        {"‾", "‾"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_wide(c.narrow), c.wide) << c.narrow;
}

TEST(Width, InvalidUtf8IsRejected) {
    EXPECT_THROW(to_narrow("ｱ\xe3\x81"), TextError);
    EXPECT_THROW(to_wide("\xed\xa0\x80"), TextError);
    EXPECT_THROW(to_wide("ｶ\xff"), TextError);  // the look-ahead for a mark checks too
}

// Width conversion must never turn a storable text into one that the code
// page cannot hold, nor make it wider (narrow) or narrower (wide).
TEST(Width, EveryCodePageCharacterStaysEncodable) {
    int checked = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string text = utf8_of(c);
        if (to_cp932(text, Unencodable::Substitute) == "?" && c != '?') continue;
        ++checked;
        const std::string narrow = to_narrow(text);
        const std::string wide = to_wide(text);
        ASSERT_NO_THROW(to_cp932(narrow)) << text;
        ASSERT_NO_THROW(to_cp932(wide)) << text;
        EXPECT_LE(cp932_width(narrow), cp932_width(text)) << text;
        EXPECT_GE(cp932_width(wide), cp932_width(text)) << text;
    }
    EXPECT_GT(checked, 7000);
}

TEST(Width, NarrowThenWideRestoresEveryHalfWidthSequence) {
    std::vector<std::string> texts;
    for (char32_t half = 0xFF61; half <= 0xFF9F; ++half) {
        texts.push_back(utf8_of(half));
        texts.push_back(utf8_of(half) + "ﾞ");
        texts.push_back(utf8_of(half) + "ﾟ");
    }
    for (const auto& t : texts) EXPECT_EQ(to_narrow(to_wide(t)), t) << t;
}

// Unicode's compatibility forms (NFKC, as Python's unicodedata applies them)
// agree with us on the full-width ASCII block and on half-width katakana
// wherever they give one character that code page 932 has (NFKC also makes
// ヷ and ヺ, which it lacks).
TEST(Width, AgreesWithPythonCompatibilityForms) {
    std::string input;
    std::vector<std::string> narrow_of_fullwidth, wide_of_halfwidth;
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) narrow_of_fullwidth.push_back(utf8_of(c));
    for (char32_t half = 0xFF61; half <= 0xFF9D; ++half)
        for (const char* mark : {"", "ﾞ", "ﾟ"}) wide_of_halfwidth.push_back(utf8_of(half) + mark);
    for (const auto& t : narrow_of_fullwidth) input += testing::to_hex(t) + "\n";
    for (const auto& t : wide_of_halfwidth) input += testing::to_hex(t) + "\n";
    const std::string output = testing::run_python(R"(
import sys, unicodedata
for line in sys.stdin.read().split('\n')[:-1]:
    print(unicodedata.normalize('NFKC', bytes.fromhex(line).decode('utf-8')).encode('utf-8').hex())
)",
                                                   input);
    std::istringstream lines(output);
    std::string hex;
    for (const auto& t : narrow_of_fullwidth) {
        ASSERT_TRUE(lines >> hex);
        EXPECT_EQ(to_narrow(t), testing::from_hex(hex)) << t;
    }
    int compared = 0;
    for (const auto& t : wide_of_halfwidth) {
        ASSERT_TRUE(lines >> hex);
        const std::string nfkc = testing::from_hex(hex);
        if (nfkc.size() != 3 || to_cp932(nfkc, Unencodable::Substitute) == "?") continue;
        ++compared;
        EXPECT_EQ(to_wide(t), nfkc) << t;
    }
    EXPECT_GT(compared, 80);
}

}  // namespace
}  // namespace platform::text
