// Text as code page 932 prints it: the texts shops hold beyond the code
// page, each visible character one stand-in or composed, and the
// composition checked for every character of the code page against
// Python's unicodedata.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/cp932_print.h"
#include "platform/text/utf8.h"
#include "python_oracle.h"

namespace platform::text {
namespace {

TEST(Cp932Print, TextsBeyondTheCodePagePrintWithOneStandInForEachVisibleCharacter) {
    struct Case {
        const char* what;
        std::string given;
        std::string printed;
        std::vector<std::string> stand_ins;
    };
    const Case cases[] = {
        {"a JIS X 0213 kanji", "\U00020BB7田花子", "?田花子", {"\U00020BB7"}},
        {"an emoji", "鈴木\U0001F338花子", "鈴木?花子", {"\U0001F338"}},
        {"a heart with its emoji selector", "\u2764\uFE0Fありがとう", "?ありがとう", {"\u2764\uFE0F"}},
        {"a family joined by zero-width joiners",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467様",
         "?様",
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467"}},
        {"a kanji with an ideographic variation selector", "葛\U000E0100飾区", "葛飾区", {}},
        {"decomposed kana", "カ\u3099ーヘ\u3099ラとハ\u309Aン", "ガーベラとパン", {}},
        {"a letter with a combining accent", "Cafe\u0301", "Caf?", {"e\u0301"}},
        {"no-break spaces", "花\u00A0子\u202F様", "花 子 様", {}},
        {"a non-breaking hyphen beside the code page's own hyphen",
         "〒812\u20110011 TEL092\u2010123",
         "〒812-0011 TEL092\u2010123",
         {}},
        {"dashes, bullets and the minus sign", "10\u201320\u2014\u2022\u2212\u2016", "10―20―・－∥", {}},
        {"invisible format characters", "\uFEFF田\u200B中\u200E\u00AD様\u2060", "田中様", {}},
        {"what the code page has", "ｶﾞｰﾍﾞﾗ～∑①\u2014\r\n髙", "ｶﾞｰﾍﾞﾗ～∑①\u2014\r\n髙", {}},
        {"a byte that is not UTF-8", "\xFF田", "?田", {"\uFFFD"}},
        {"the same character twice", "\U00020BB7\U00020BB7", "??", {"\U00020BB7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string printed = cp932_printed(c.given);
        EXPECT_EQ(printed, c.printed);
        EXPECT_NO_THROW(to_cp932(printed));
        EXPECT_EQ(cp932_stand_ins(c.given), c.stand_ins);
    }
}

// What the boxes store of what is typed or pasted: composed where the code
// page has the composed character, every other character as it came.
TEST(Cp932Print, ComposingChangesOnlyWhatComposesIntoTheCodePage) {
    EXPECT_EQ(cp932_composed("カ\u3099ーヘ\u3099ラ"), "ガーベラ");
    EXPECT_EQ(cp932_composed("Cafe\u0301 \U00020BB7\uFEFF葛\U000E0100"), "Cafe\u0301 \U00020BB7\uFEFF葛\U000E0100");
    EXPECT_EQ(cp932_composed("\u212B"), "\u212B") << "a character of the code page keeps its spelling";
    EXPECT_THROW(cp932_composed("\xFF"), TextError);
}

// Every character of the code page prints as itself (a JIS variant as the
// same bytes) and none is invisible; every one that Unicode decomposes composes back from its
// decomposition, where the code page has the composition (else the
// decomposed character is one stand-in).
TEST(Cp932Print, EveryCharacterOfTheCodePageAndItsDecomposition) {
    const std::string script = std::string(testing::kMicrosoftCp932Encoder) + R"(
import unicodedata
for cp in range(0x80, 0x10000):
    if 0xD800 <= cp <= 0xDFFF:
        continue
    c = chr(cp)
    try:
        encode(c)
    except UnicodeEncodeError:
        continue
    d = unicodedata.normalize('NFD', c)
    n = unicodedata.normalize('NFC', d)
    try:
        encode(n)
        composed = n
    except UnicodeEncodeError:
        composed = '?'
    print('%x %s %s' % (cp, d.encode('utf-8').hex(), composed.encode('utf-8').hex()))
)";
    std::istringstream lines(testing::run_python(script));
    std::size_t characters = 0, decomposed = 0;
    std::string code, nfd, expected;
    std::vector<std::string> wrong;
    while (lines >> code >> nfd >> expected) {
        ++characters;
        const auto c = static_cast<char32_t>(std::stoul(code, nullptr, 16));
        std::string utf8;
        append_utf8(utf8, c);
        // A JIS variant prints in the code page's spelling, as the same bytes.
        if (to_cp932(cp932_printed(utf8)) != to_cp932(utf8) || is_invisible_character(c))
            wrong.push_back(code + " does not print as itself");
        const std::string d = testing::from_hex(nfd);
        if (d == utf8) continue;
        ++decomposed;
        if (cp932_printed(d) != testing::from_hex(expected)) wrong.push_back(code + " decomposed: " + cp932_printed(d));
    }
    EXPECT_GT(characters, 7000u);
    EXPECT_GT(decomposed, 60u) << "the kana with voiced marks and more";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, first " << wrong.front();
}

}  // namespace
}  // namespace platform::text
