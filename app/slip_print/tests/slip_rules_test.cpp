// The pure rules of slip printing: colours of the schemes, the card lines
// and the page count.
#include <gtest/gtest.h>

#include "app/slip_print/slip_colors.h"
#include "app/slip_print/slip_layout.h"
#include "app/slip_print/texts_fill.h"

namespace {

using namespace orvane;

TEST(Slip_Colors, EveryKindOfEveryValidCode) {
    struct Case {
        int code;
        std::uint32_t fill, title, frame, list, caption;
    };
    for (const Case& c : {Case{11, 0xFF0000, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0xFF0000},
                          Case{12, 0xFFFFFF, 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFF0000},
                          Case{21, 0x008000, 0xFFFFFF, 0x008000, 0xFFFFFF, 0x008000},
                          Case{32, 0xFFFFFF, 0x004080, 0x004080, 0xFFFFFF, 0x004080},
                          Case{41, 0x0080FF, 0xFFFFFF, 0x0080FF, 0xFFFFFF, 0x0080FF},
                          Case{42, 0xFFFFFF, 0x0080FF, 0x0080FF, 0xFFFFFF, 0x0080FF},
                          Case{51, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000},
                          Case{52, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Slip_Color_Value(c.code, Title_Fill), c.fill);
        EXPECT_EQ(Slip_Color_Value(c.code, Title_Text), c.title);
        EXPECT_EQ(Slip_Color_Value(c.code, Title_Frame), c.frame);
        EXPECT_EQ(Slip_Color_Value(c.code, List_Text), c.list);
        EXPECT_EQ(Slip_Color_Value(c.code, Caption), c.caption);
        EXPECT_EQ(Slip_Color_Value(c.code, 6), 0u);
        EXPECT_EQ(Slip_Color_Code(c.code), c.code);
    }
    // An invalid code is black throughout, and a copy carrying one is
    // printed in the black filled scheme, whose list text stays readable.
    for (int code : {0, 10, 13, 61, -11, 20, 53}) {
        SCOPED_TRACE(code);
        for (int kind = 1; kind <= 5; ++kind) EXPECT_EQ(Slip_Color_Value(code, kind), 0u);
        EXPECT_EQ(Slip_Color_Code(code), 51);
    }
}

TEST(Card_Lines, BreaksWidthsAndTheRestDropped) {
    const std::string w25 = "あいうえおかきくけこさしすせそたちつてとなにぬねの";  // 25 full-width, 50 bytes
    const std::string w30 = w25 + "はひふへほ";
    struct Case {
        const char* what;
        std::string text;
        std::array<std::string, 4> lines;
    };
    const Case cases[] = {
        {"empty", "", {"", "", "", ""}},
        {"short", "おめでとう", {"おめでとう", "", "", ""}},
        {"30 full-width", w30, {w25, "はひふへほ", "", ""}},
        {"break: the LF leads line 2", "a\r\nb", {"a", "\nb", "", ""}},
        {"break first", "\r\nあとの文", {"", "\nあとの文", "", ""}},
        // The CR is byte 51: not within the first 51 bytes' pair, so line 2
        // is the empty text before it and line 3 starts with its LF.
        {"break after 50 bytes", w25 + "\r\n続き", {w25, "", "\n続き", ""}},
        {"six lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6", {"1", "\n2", "\n3", "\n4"}},
        {"lone CR and LF stay", "a\rb\nc", {"a\rb\nc", "", "", ""}},
        {"no split of a double-byte character", std::string(49, 'x') + "あい", {std::string(49, 'x'), "あい", "", ""}},
        // Cut as it prints: a kana with its combining mark is one character,
        // a family of emoji one stand-in.
        {"decomposed kana", std::string(48, 'x') + "カ\u3099ラ", {std::string(48, 'x') + "ガ", "ラ", "", ""}},
        {"a family of emoji",
         std::string(49, 'x') + "\U0001F468\u200D\U0001F469\u200D\U0001F467様",
         {std::string(49, 'x') + "?", "様", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Card_Lines(c.text), c.lines) << c.what;
}

TEST(Page_Count, FiveLinesAPageAndAlwaysOne) {
    const std::pair<std::size_t, int> cases[] = {{0, 1}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {12, 3}, {15, 3}};
    for (const auto& [lines, pages] : cases) EXPECT_EQ(Page_Count(lines), pages) << lines;
}

}  // namespace
