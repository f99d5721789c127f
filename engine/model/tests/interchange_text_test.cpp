// Text of the interchange streams: the substitution table, line breaks, the
// end at NUL, and (against Python's cp932 codec) that every character of the
// basic plane comes back as code page 932 shows it.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/interchange/interchange_text.h"
#include "platform/text/utf8.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// Big-endian bytes of UTF-16 code units.
std::string Units(std::u16string_view units) {
    std::string out;
    for (const char16_t u : units) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}

using platform::text::utf8_of;

TEST(InterchangeText, LineBreaksTravelAsLineFeedAlone) {
    EXPECT_EQ(EncodeInterchangeString("A\r\nB"), Units(u"A\nB"));
    EXPECT_EQ(DecodeInterchangeString(Units(u"A\nB")), "A\r\nB");
    // A lone CR is dropped; a lone LF comes back as CR LF.
    EXPECT_EQ(EncodeInterchangeString("1\r2\n3"), Units(u"12\n3"));
    EXPECT_EQ(DecodeInterchangeString(Units(u"\n\n")), "\r\n\r\n");
    EXPECT_EQ(InterchangeUnitCount("A\r\nB"), 3u);
}

TEST(InterchangeText, EmptyTextsAndTheEndAtNul) {
    EXPECT_EQ(EncodeInterchangeString(""), "");
    EXPECT_EQ(InterchangeUnitCount(""), 0u);
    EXPECT_EQ(DecodeInterchangeString(""), "");
    EXPECT_EQ(DecodeInterchangeString(Units(std::u16string(u"AB\0CD", 5))), "AB");
    EXPECT_EQ(EncodeInterchangeString(std::string_view("花\0束", 7)), Units(u"花"));
    // An odd last byte is no code unit.
    EXPECT_EQ(DecodeInterchangeString(Units(u"A") + "\x42"), "A");
}

// Every alternate of the table becomes its row's first character, in both
// directions; the first characters themselves stay.
TEST(InterchangeText, SubstitutionTableBothWays) {
    struct Row {
        char16_t target;
        std::u16string alternates;
    };
    for (const Row& row : {Row{u'\u30FB', u"\u00B7\u2022\u2219\u22C5"}, Row{u'\uFF0D', u"\u2212"},
                           Row{u'\u2015', u"\u2012\u2013\u2014"}, Row{u'\uFF5E', u"\u301C\u223C\u223E"},
                           Row{u'\u2225', u"\u2016"}, Row{u'\uFF5C', u"\u2223"}, Row{u'\u25EF', u"\u20DD"}}) {
        const std::string target = utf8_of(row.target);
        EXPECT_EQ(EncodeInterchangeString(target), Units(std::u16string(1, row.target)));
        EXPECT_EQ(DecodeInterchangeString(Units(std::u16string(1, row.target))), target);
        for (const char16_t alternate : row.alternates) {
            EXPECT_EQ(SubstituteInterchangeChar(alternate), row.target);
            EXPECT_EQ(DecodeInterchangeString(Units(std::u16string(1, alternate))), target) << int(alternate);
            EXPECT_EQ(EncodeInterchangeString(utf8_of(alternate)), Units(std::u16string(1, row.target)))
                << int(alternate);
        }
    }
    EXPECT_EQ(SubstituteInterchangeChar(u'A'), u'A');
}

TEST(InterchangeText, JapaneseTextWithWaveDashMinusAndMiddleDotSurvives) {
    const std::string text = "花束～３本－赤・白\r\n2行目ｶﾅ\r\n";
    const std::string units = EncodeInterchangeString(text);
    EXPECT_EQ(units, Units(u"花束～３本－赤・白\n2行目ｶﾅ\n"));
    EXPECT_EQ(DecodeInterchangeString(units), text);
    EXPECT_EQ(InterchangeUnitCount(text) * 2, units.size());
}

TEST(InterchangeText, CharactersOutsideTheCodePageBecomeItsSubstitute) {
    EXPECT_EQ(DecodeInterchangeString(Units(u"a\u00E9b")), "a?b");  // é
    EXPECT_EQ(DecodeInterchangeString(Units(u"\U0001F338")), "?");  // a surrogate pair
    EXPECT_EQ(DecodeInterchangeString(Units(u"x\xD800y")), "x?y");  // a lone surrogate
    EXPECT_EQ(EncodeInterchangeString("\xF0\x9F\x8C\xB8"), Units(u"?"));
    // A byte that is not UTF-8 counts as one unencodable character.
    EXPECT_EQ(EncodeInterchangeString("a\xFF\xC3z"), Units(u"a??z"));
    EXPECT_EQ(InterchangeUnitCount("a\xFF\xC3z"), 4u);
}

// The writer counts code units without converting: the count must match
// the conversion for every character, for bytes that are not UTF-8 and for
// characters beyond the basic plane.
TEST(InterchangeText, UnitCountMatchesTheEncodingForEveryCharacter) {
    std::string all;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) all += utf8_of(c);
    for (const std::string& text :
         {all, std::string("\xF0\x9F\x8C\xB8\xF4\x90\x80\x80x"), std::string("\xC3\xFF\xED\xA0\x80\xE3\x81\r\n"),
          std::string("\xE0\x80\xAF\xC0\xAF")})
        EXPECT_EQ(InterchangeUnitCount(text) * 2, EncodeInterchangeString(text).size());
}

// Python's cp932 codec is Microsoft's mapping of the code page: each
// character of the basic plane, written and read back, must equal what the
// codec makes of it after the substitutions. The text layer also accepts a
// few characters that input methods produce (yen sign, cent, pound, not,
// overline and the JIS dashes), as Windows' own conversion does by best fit;
// those are listed apart.
TEST(InterchangeText, EveryBasicPlaneCharacterMatchesTheCp932Codec) {
    std::ostringstream input;
    std::vector<char32_t> tested;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == '\r' || c == '\n') continue;
        tested.push_back(c);
        input << std::hex << static_cast<unsigned>(c) << '\n';
    }
    const std::string script = R"(
import sys
table = {0xB7: 0x30FB, 0x2022: 0x30FB, 0x2219: 0x30FB, 0x22C5: 0x30FB, 0x2212: 0xFF0D,
         0x2012: 0x2015, 0x2013: 0x2015, 0x2014: 0x2015, 0x301C: 0xFF5E, 0x223C: 0xFF5E,
         0x223E: 0xFF5E, 0x2016: 0x2225, 0x2223: 0xFF5C, 0x20DD: 0x25EF}
out = []
for line in sys.stdin:
    c = int(line, 16)
    c = table.get(c, c)
    back = chr(c).encode('cp932', 'replace').decode('cp932')
    out.append(' '.join('%x' % ord(ch) for ch in back))
print('\n'.join(out))
)";
    const testsupport::ProcessResult oracle = testsupport::run_python(script, {}, input.str());
    ASSERT_EQ(oracle.exit_code, 0);
    std::istringstream expected(oracle.out);
    const std::set<char32_t> input_method_variants{0xA2, 0xA3, 0xA5, 0xAC, 0x203E};
    int differences = 0;
    for (const char32_t c : tested) {
        std::string line;
        ASSERT_TRUE(std::getline(expected, line));
        const std::string back = DecodeInterchangeString(EncodeInterchangeString(utf8_of(c)));
        std::ostringstream got;
        for (std::size_t pos = 0; pos < back.size();)
            got << (pos ? " " : "") << std::hex << static_cast<unsigned>(platform::text::next_code_point(back, pos));
        if (input_method_variants.count(c)) continue;
        if (got.str() != line && ++differences <= 20)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": " << got.str() << " != " << line;
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace fv
