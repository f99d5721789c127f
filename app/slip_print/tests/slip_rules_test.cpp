// The pure rules of slip printing: colours of the schemes, the card lines,
// the remarks' rows and the page count.
#include <gtest/gtest.h>

#include "app/slip_print/card_lines.h"
#include "app/slip_print/remarks_lines.h"
#include "app/slip_print/slip_colors.h"
#include "app/slip_print/slip_layout.h"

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

// `count` full-width characters of one kanji.
std::string kanji(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "祝";
    return text;
}

TEST(Card_Lines, SplitAsEverWhereTheDesignSizeHoldsThemAndWholeOtherwise) {
    const std::string w25 = "あいうえおかきくけこさしすせそたちつてとなにぬねの";  // 25 full-width, 50 bytes
    const std::string w30 = w25 + "はひふへほ";
    const int most = Shrink_Field_Most(Card_Line_Field, Card_Line_Points);
    ASSERT_EQ(most, 168);  // two lines of 84 bytes in a box of 75.5 by 4.3 mm
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
        bool readable = true;
    };
    const Case cases[] = {
        {"empty", "", {"", "", "", ""}},
        {"short", "おめでとう", {"おめでとう", "", "", ""}},
        {"30 full-width", w30, {w25, "はひふへほ", "", ""}},
        {"four lines of 50 bytes", w25 + w25 + w25 + w25, {w25, w25, w25, w25}},
        // The shop's lines each begin a line; the break itself is not printed.
        {"break", "a\r\nb", {"a", "b", "", ""}},
        {"break first", "\r\nあとの文", {"", "あとの文", "", ""}},
        {"lone CR and LF", "a\rb\nc", {"a", "b", "c", ""}},
        // A line of 50 bytes before a break is followed by the next line,
        // not by a blank one.
        {"break after 50 bytes", w25 + "\r\n続き", {w25, "続き", "", ""}},
        {"a long line wraps at 50 bytes", w30 + "\r\n続き", {w25, "はひふへほ", "続き", ""}},
        {"no split of a double-byte character", std::string(49, 'x') + "あい", {std::string(49, 'x'), "あい", "", ""}},
        // Cut as it prints: a kana with its combining mark is one character,
        // a family of emoji one stand-in.
        {"decomposed kana", std::string(48, 'x') + "カ\u3099ラ", {std::string(48, 'x') + "ガ", "ラ", "", ""}},
        {"a family of emoji",
         std::string(49, 'x') + "\U0001F468\u200D\U0001F469\u200D\U0001F467様",
         {std::string(49, 'x') + "?", "様", "", ""}},
        // Whatever the four lines of 50 bytes cannot hold was dropped; now
        // it is laid over them.
        {"six lines: the last three on line 4", "1\r\n2\r\n3\r\n4\r\n5\r\n6", {"1", "2", "3", "4 5 6"}},
        {"the slip screens' longest, 255 full-width", kanji(255), {kanji(64), kanji(64), kanji(63), kanji(64)}},
        {"the shop's four lines of 50 full-width",
         kanji(50) + "\r\n" + kanji(50) + "\r\n" + kanji(50) + "\r\n" + kanji(50),
         {kanji(50), kanji(50), kanji(50), kanji(50)}},
        {"a break the lines cannot keep is a space",
         kanji(10) + "\r\n" + kanji(243),
         {kanji(10) + " " + kanji(53), kanji(63), kanji(63), kanji(64)}},
        {"as much as the lines show",
         std::string(4 * 168, 'x'),
         {std::string(168, 'x'), std::string(168, 'x'), std::string(168, 'x'), std::string(168, 'x')}},
        {"a byte more",
         std::string(4 * 168 + 1, 'x'),
         {std::string(169, 'x'), std::string(168, 'x'), std::string(168, 'x'), std::string(168, 'x')},
         false},
    };
    for (const Case& c : cases) {
        const Readable_Lines card = Card_Lines(c.text);
        EXPECT_EQ(card.lines, c.lines) << c.what;
        EXPECT_EQ(card.readable, c.readable) << c.what;
    }
}

TEST(Remarks_Print_Text, OneLineARowTheShopsBreaksKeptWhileTheRowsHoldThem) {
    const std::string crlf = "\r\n";
    struct Case {
        const char* what;
        std::string remarks;
        Remarks_Field field;
        std::string printed;
        bool whole = true;
    };
    const Case cases[] = {
        {"empty", "", Colour_Remarks_Field, ""},
        {"short", "玄関前に置く", Colour_Remarks_Field, "玄関前に置く"},
        {"the slip screen's longest, 150 full-width", kanji(150), Colour_Remarks_Field,
         kanji(31) + crlf + kanji(31) + crlf + kanji(31) + crlf + kanji(31) + crlf + kanji(26)},
        {"the same on the F1 note", kanji(150), F1_Remarks_Field,
         kanji(42) + crlf + kanji(42) + crlf + kanji(42) + crlf + kanji(24)},
        {"the shop's breaks", "午前中必着" + crlf + crlf + "不在時は隣へ", Colour_Remarks_Field,
         "午前中必着" + crlf + crlf + "不在時は隣へ"},
        {"a long line after a break wraps on the rows", kanji(3) + crlf + kanji(40), Colour_Remarks_Field,
         kanji(3) + crlf + kanji(31) + crlf + kanji(9)},
        // Six rows as typed; the breaks past the fifth row are spaces.
        {"six short lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6", Colour_Remarks_Field, "1\r\n2\r\n3\r\n4\r\n5 6"},
        // Kept, the break would push the last nine characters past the
        // fifth row.
        {"a break the rows cannot keep is a space", kanji(10) + crlf + kanji(138), Colour_Remarks_Field,
         kanji(10) + " " + kanji(20) + crlf + kanji(31) + crlf + kanji(31) + crlf + kanji(31) + crlf + kanji(25)},
        {"as much as the rows show", std::string(5 * 62, 'x'), Colour_Remarks_Field,
         std::string(62, 'x') + crlf + std::string(62, 'x') + crlf + std::string(62, 'x') + crlf +
             std::string(62, 'x') + crlf + std::string(62, 'x')},
        {"a byte more", std::string(5 * 62 + 1, 'x'), Colour_Remarks_Field,
         std::string(63, 'x') + crlf + std::string(62, 'x') + crlf + std::string(62, 'x') + crlf +
             std::string(62, 'x') + crlf + std::string(62, 'x'),
         false},
    };
    for (const Case& c : cases) {
        const Remarks_Text printed = Remarks_Print_Text(c.remarks, c.field);
        EXPECT_EQ(printed.text, c.printed) << c.what;
        EXPECT_EQ(printed.whole, c.whole) << c.what;
    }
}

TEST(Page_Count, FiveLinesAPageAndAlwaysOne) {
    const std::pair<std::size_t, int> cases[] = {{0, 1}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {12, 3}, {15, 3}};
    for (const auto& [lines, pages] : cases) EXPECT_EQ(Page_Count(lines), pages) << lines;
}

}  // namespace
