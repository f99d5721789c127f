// Conversion of particular texts, errors, byte widths and cutting.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/utf8.h"
#include "python_oracle.h"

namespace platform::text {
namespace {

using testing::from_hex;
using testing::run_python;
using testing::to_hex;

// Texts whose code-page-932 form is easy to get wrong: duplicated codes
// (NEC row 13, IBM extensions), JIS variants, half-width katakana with marks.
const std::vector<std::string> kTrickyTexts = {
    "",
    "ｶﾞｷﾞｸﾞ ﾊﾟﾋﾟﾌﾟ ｳﾞ ｱｲｳｴｵ ｰ｡｢｣､･",
    "～",
    "〜",
    "－",
    "−",
    "‖",
    "∥",
    "①⑳",
    "Ⅰ",
    "ⅰⅹ",
    "№",
    "㈱",
    "髙",
    "纊",
    "∵",
    "∴",
    "≒",
    "¬",
    "￢",
    "¢£",
    "￤",
    "\\~",
    "\x7f",
    "\u0080",
    "\uE000\uE757",
    "\uF8F0\uF8F1\uF8F2\uF8F3",
    "東京都千代田区1-2-3 ﾌﾗﾜｰｼｮｯﾌﾟ花子 TEL03-1234-5678",
    "お届け先：山田　太郎様（ご自宅）　￥12,345－",
};

// Python's strict encoding (with Windows' choice among duplicate codes) and
// the decoding of those bytes, per text.
struct PythonForms {
    std::string bytes;
    std::string decoded;
};

// Sends each text to Python as one hex line and reads back one "bytes decoded" pair per line, so
// results line up with `texts` by index. A text Python cannot encode makes the script fail, and
// then run_python throws.
std::vector<PythonForms> python_forms(const std::vector<std::string>& texts) {
    std::string input;
    // Hex keeps newlines and NULs inside a text from breaking the line framing. The script drops
    // the empty piece after the final "\n".
    for (const auto& t : texts) input += to_hex(t) + "\n";
    const std::string output = run_python(std::string(testing::kMicrosoftCp932Encoder) + R"(
for line in sys.stdin.read().split('\n')[:-1]:
    b = b''.join(encode(c) for c in bytes.fromhex(line).decode('utf-8'))
    print('%s %s' % (b.hex() or '=', b.decode('cp932').encode('utf-8').hex() or '='))
)",
                                          input);
    std::vector<PythonForms> forms;
    std::istringstream lines(output);
    std::string bytes, decoded;
    // Python prints "=" for an empty field, because whitespace extraction would otherwise skip it
    // and shift every later field; the empty first text comes back as "= =".
    while (lines >> bytes >> decoded)
        forms.push_back({bytes == "=" ? "" : from_hex(bytes), decoded == "=" ? "" : from_hex(decoded)});
    return forms;
}

// For each text this checks three things: the bytes match Python's, decoding those bytes matches
// Python's decoding (not necessarily the original text), and the width equals the encoded byte
// count.
TEST(Cp932, TrickyTextsConvertLikePythonBothWays) {
    const auto forms = python_forms(kTrickyTexts);
    // A short or long reply would misalign every later index, so the test stops here rather than
    // comparing wrong pairs.
    ASSERT_EQ(forms.size(), kTrickyTexts.size());
    for (std::size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(kTrickyTexts[i]);
        const std::string bytes = to_cp932(kTrickyTexts[i]);
        EXPECT_EQ(to_hex(bytes), to_hex(forms[i].bytes));
        EXPECT_EQ(from_cp932(bytes), forms[i].decoded);
        EXPECT_EQ(cp932_width(kTrickyTexts[i]), forms[i].bytes.size());
    }
}

TEST(Cp932, DuplicatedCharactersTakeTheFormWindowsWrites) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {
        {"∵", "\x81\xe6"},   // JIS row 2 before NEC row 13 and IBM
        {"¬", "\x81\xca"},   // via U+00AC, JIS row 2 before IBM
        {"Ⅰ", "\x87\x54"},   // NEC row 13 before IBM
        {"ⅰ", "\xfa\x40"},   // IBM before NEC-selected IBM (0xEE)
        {"纊", "\xfa\x5c"},  // IBM before NEC-selected IBM (0xED)
        {"髙", "\xfb\xfc"},
    };
    // The comparison is in hex so that a failure prints readable bytes instead of raw code-page
    // text.
    for (const auto& c : cases) EXPECT_EQ(to_hex(to_cp932(c.text)), to_hex(c.bytes)) << c.text;
}

// Every defined pair under the two lead bytes is decoded, re-encoded and must come back under
// another lead byte and decode to the same character.
TEST(Cp932, NothingIsWrittenWithTheNecSelectedIbmLeadBytes) {
    // Their characters all have an IBM-extension (or JIS) form that Windows prefers.
    int characters = 0;
    for (unsigned lead : {0xEDu, 0xEEu}) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string decoded = from_cp932(pair);
            // Pairs that decode to the middle dot are undefined. Trail 0x7F is not a trail byte
            // and decodes to the middle dot followed by DEL, so it needs its own skip.
            if (decoded == "・" || trail == 0x7F) continue;
            ++characters;
            const std::string bytes = to_cp932(decoded);
            // This check stops before the lead byte is inspected, so a one-byte or substituted
            // result is reported as it is.
            ASSERT_EQ(bytes.size(), 2u) << decoded;
            EXPECT_TRUE(bytes[0] != '\xed' && bytes[0] != '\xee') << decoded << " " << to_hex(bytes);
            EXPECT_EQ(from_cp932(bytes), decoded);
        }
    }
    // The floor fails the test if almost every pair were skipped, for instance if every pair
    // decoded to the middle dot.
    EXPECT_GT(characters, 370);
}

TEST(Cp932, JisVariantsBecomeTheCharacterUsersMean) {
    struct Case {
        const char* variant;
        const char* meant;
    };
    const Case cases[] = {
        {"〜", "～"}, {"−", "－"}, {"‖", "∥"},  {"—", "―"}, {"¢", "￠"},
        {"£", "￡"},  {"¬", "￢"}, {"¥", "\\"}, {"‾", "~"},
    };
    // A variant encodes to the same bytes as the meant character, so decoding gives the meant
    // character and the round trip does not restore the variant.
    for (const auto& c : cases) {
        EXPECT_EQ(to_hex(to_cp932(c.variant)), to_hex(to_cp932(c.meant))) << c.variant;
        EXPECT_EQ(from_cp932(to_cp932(c.variant)), c.meant) << c.variant;
    }
}

TEST(Cp932, InvalidUtf8IsRejectedInEveryMode) {
    struct Case {
        const char* name;
        std::string bytes;
        // The offset is where the malformed sequence starts, not where it breaks: "\xe3\x81b"
        // reports 0 although byte 2 is the bad one.
        std::size_t at;  // byte offset named in the message
    };
    const Case cases[] = {
        {"stray continuation", "a\x80", 1},
        {"truncated two-byte", "ab\xc3", 2},
        {"truncated three-byte before ASCII",
         "\xe3\x81"
         "b",
         0},
        {"truncated four-byte", "\xf0\x9f\x98", 0},
        {"overlong two-byte", "\xc0\xaf", 0},
        {"overlong C1", "\xc1\xbf", 0},
        {"overlong three-byte", "x\xe0\x80\xaf", 1},
        {"overlong four-byte", "\xf0\x80\x80\xaf", 0},
        {"high surrogate", "\xed\xa0\x80", 0},
        {"low surrogate", "\xed\xbf\xbf", 0},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0},
        {"F5 lead", "\xf5\x80\x80\x80", 0},
        {"FF byte", "\xff", 0},
        {"bad third byte", "\xe3\x81\x41", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = "invalid UTF-8 at byte " + std::to_string(c.at);
        // Substitute only covers characters that have no code-page form; malformed input throws in
        // both modes.
        for (auto mode : {Unencodable::Throw, Unencodable::Substitute}) {
            try {
                to_cp932(c.bytes, mode);
                // ADD_FAILURE lets the other mode and the later checks still run.
                ADD_FAILURE() << "accepted";
            } catch (const TextError& e) {
                EXPECT_EQ(e.what(), message);
            }
        }
        EXPECT_THROW(cp932_width(c.bytes), TextError);
        EXPECT_FALSE(is_well_formed_utf8(c.bytes));
    }
    EXPECT_TRUE(is_well_formed_utf8("花束 bouquet 😀"));
    EXPECT_TRUE(is_well_formed_utf8(""));
}

TEST(Cp932, UnencodableCharacterThrowsOrBecomesQuestionMark) {
    const std::string text = "花😀束€";
    try {
        to_cp932(text);
        FAIL() << "accepted";
    } catch (const TextError& e) {
        // The offset is 3 because 花 takes three UTF-8 bytes.
        EXPECT_STREQ(e.what(), "character U+1F600 at byte 3 has no code-page-932 form");
    }
    EXPECT_EQ(to_cp932(text, Unencodable::Substitute), "\x89\xd4?\x91\xa9?");
    // The width is 6: two double-byte kanji plus one byte for each "?".
    EXPECT_EQ(cp932_width(text), 6u);
}

// Decoding never throws. Each broken spot becomes one middle dot, and a byte that cannot follow a
// lead byte is kept as its own character.
TEST(Cp932, BrokenBytesDecodeToMiddleDot) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"\x82", "・"},  // lone lead byte at the end
        {"A\x82\xa0"
         "B\x82",
         "Aあ"
         "B・"},
        {"\x81\n", "・\n"},  // a line end after a lead byte survives
        {"\x81\x7f", "・\x7f"},
        {"\x85\x40", "・"},  // undefined pair: one substitute for two bytes
        {"\xeb\xfc", "・"},
        {"\x81\xad"
         "x",
         "・x"},
    };
    for (const auto& c : cases) EXPECT_EQ(from_cp932(c.bytes), c.text) << to_hex(c.bytes);
    // Explicit lengths are needed because a string literal would end at the NUL. The NUL after the
    // lone lead byte survives.
    EXPECT_EQ(from_cp932(std::string("\x81\0", 2)), std::string("・\0", 4));
    EXPECT_EQ(from_cp932(""), "");
}

TEST(Cp932, UserDefinedAreaMapsToPrivateUse) {
    EXPECT_EQ(from_cp932("\xf0\x40"), "\uE000");
    EXPECT_EQ(from_cp932("\xf9\xfc"), "\uE757");
    // Each lead byte has 188 trail bytes (0x40-0xFC without 0x7F). So U+E000 + 188 = U+E0BC is the
    // first pair under the next lead byte, and ten lead bytes end at U+E757.
    EXPECT_EQ(to_cp932("\uE0BC"), "\xf1\x40");
    EXPECT_THROW(to_cp932("\uE758"), TextError);
}

// An unencodable character counts as its one-byte "?" substitute.
TEST(Cp932, WidthCountsCodePageBytes) {
    struct Case {
        const char* text;
        std::size_t width;
    };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"ｱｲｳ", 3}, {"あ", 2}, {"①", 2}, {"〜", 2}, {"¥", 1}, {"😀", 1}, {"花ﾊﾅ", 4}, {"\t\r\n", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(cp932_width(c.text), c.width) << c.text;
}

// The two lead ranges are tested at their endpoints and at the bytes just outside them.
TEST(Cp932, LeadBytes) {
    for (unsigned b : {0x81u, 0x9Fu, 0xE0u, 0xEFu, 0xF0u, 0xFCu})
        EXPECT_TRUE(is_lead_byte(static_cast<unsigned char>(b))) << b;
    for (unsigned b : {0x00u, 0x40u, 0x7Fu, 0x80u, 0xA0u, 0xA1u, 0xDFu, 0xFDu, 0xFFu})
        EXPECT_FALSE(is_lead_byte(static_cast<unsigned char>(b))) << b;
}

TEST(Cp932, LeftBytesNeverSplitsADoubleByteCharacter) {
    struct Case {
        const char* text;
        std::size_t max;
        const char* left;
    };
    const Case cases[] = {
        {"あいうえお", 5, "あい"},  // the third character would straddle the limit
        {"あいうえお", 6, "あいう"},
        {"aあ", 2, "a"},
        {"aあb", 3, "aあ"},
        {"ｱｲｳ", 2, "ｱｲ"},
        {"あいう", 0, ""},
        {"", 3, ""},
        {"あいう", 100, "あいう"},
        {"😀あ", 1, "😀"},   // counts as its one-byte substitute and is kept
        {"〜x", 2, "〜"},  // a variant keeps its own spelling
    };
    for (const auto& c : cases) EXPECT_EQ(left_bytes(c.text, c.max), c.left) << c.text << " " << c.max;
}

// The reference cuts the encoded bytes at `max`, walks them character by character and drops a
// lead byte left alone at the end.
TEST(Cp932, LeftBytesAgreesWithCuttingTheBytes) {
    // The cut of the byte form, decoded, without a half character at its end.
    const std::string text = "ﾌﾗﾜｰ花束A①Ⅰ¥";
    const std::string bytes = to_cp932(text);
    // Going one past the size covers a limit larger than the text.
    for (std::size_t max = 0; max <= bytes.size() + 1; ++max) {
        std::string cut = bytes.substr(0, std::min(max, bytes.size()));
        std::size_t i = 0;
        while (i < cut.size()) i += is_lead_byte(static_cast<unsigned char>(cut[i])) ? 2 : 1;
        // Going past the end means the last kept byte is a lead byte whose trail byte was cut off.
        if (i > cut.size()) cut.pop_back();
        // The encoded forms are compared because left_bytes keeps ¥ as written, while decoding the
        // cut bytes would give a backslash.
        EXPECT_EQ(to_cp932(left_bytes(text, max)), cut) << max;
    }
}

}  // namespace
}  // namespace platform::text
