// A text on the print lines of a form that shrink to fit: each case gives
// the whole text back on its lines (two for an address or name, eleven for
// a card message, four pieces side by side for a goods name); the byte
// widths are counted again by Python's cp932 codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/core/reports/whole_print_lines.h"
#include "testsupport/testsupport.h"

namespace {

using orvane::Readable_Print_Lines;
using orvane::Two_Print_Lines;
using orvane::Whole_Print_Lines;
using orvane::Whole_Print_Pieces;
using Lines = std::vector<std::string>;

// `count` full-width characters.
std::string full(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "丁";
    return s;
}

// `lines` followed by empty ones up to `count`.
Lines padded(Lines lines, int count) {
    lines.resize(static_cast<std::size_t>(count));
    return lines;
}

// The bytes of each line as Python's cp932 codec counts them.
std::vector<int> widths_of(const Lines& lines) {
    std::string input;
    for (const std::string& line : lines) input += line + "\n";
    const auto out = testsupport::run_python(
        "import sys\nfor line in sys.stdin.read().split('\\n')[:-1]:\n    print(len(line.encode('cp932')))\n", {},
        input);
    std::vector<int> widths;
    std::istringstream numbers(out.out);
    for (int w; numbers >> w;) widths.push_back(w);
    return widths;
}

TEST(Two_Print_Lines, TheWholeTextStandsOnTheTwoLines) {
    const std::string address = "東京都千代田区丸の内一丁目一番一号";  // 34 bytes
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::string first, second;
    } const cases[] = {
        {"empty", "", 36, "", ""},
        {"one line", address, 36, address, ""},
        {"within two lines: the first filled", full(30), 36, full(18), full(12)},
        {"a character over the line's end begins the second", std::string(41, 'A') + "山田", 42, std::string(41, 'A'),
         "山田"},
        {"longer than two lines: halves", full(50), 36, full(25), full(25)},
        {"odd bytes: the middle character stays whole", "A" + full(40), 36, "A" + full(20), full(20)},
        {"a break kept", "丸の内１－１\r\n丸の内ビル２０階", 36, "丸の内１－１", "丸の内ビル２０階"},
        {"a break at the end", "東京都\r\n", 36, "東京都", ""},
        {"a break kept past the width", full(20) + "\r\n" + full(5), 36, full(20), full(5)},
        {"further breaks become spaces", "一\r\n二\r\n三\n四\r五", 36, "一", "二 三 四 五"},
        {"a break that would leave a long line: halves", full(60) + "\r\n" + full(2), 36, full(31),
         full(29) + " " + full(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const orvane::Two_Lines lines = Two_Print_Lines(c.text, c.width);
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.second, c.second);
    }
}

// The address the relay order sheet lost its room number of: 86 bytes as
// typed, over two lines of 42 bytes at the design size.
TEST(Two_Print_Lines, ALongAddressIsSharedOutOverBothLines) {
    const std::string address =
        "福岡県福岡市博多区博多駅前三丁目２５－２１博多駅前ビルディング四十二階四二〇一号室AB-1";
    const orvane::Two_Lines lines = Two_Print_Lines(address, 42);
    EXPECT_EQ(lines.first + lines.second, address);
    EXPECT_EQ(lines.second, "博多駅前ビルディング四十二階四二〇一号室AB-1");
    const auto widths = testsupport::run_python(
        "import sys\nfor line in sys.stdin.read().split('\\n')[:2]:\n    print(len(line.encode('cp932')))\n", {},
        lines.first + "\n" + lines.second + "\n");
    EXPECT_EQ(widths.out, "42\n44\n");
}

// A line of a form ends between words where the text has them: a word
// that does not fit at the end of a line begins the next, the spaces at the
// break are the break, Japanese text (half-width katakana too) breaks at
// any character as before, never before a sound mark,
// and a word longer than its line is cut inside it. Pieces side by side on
// one line are cut at the byte.
TEST(Whole_Print_Lines, ALineEndsBetweenWords) {
    struct Case {
        const char* what;
        std::string text;
        int count, width;
        Lines lines;
    } const cases[] = {
        {"two lines at the design size", "Rose Flower Shop Aoyama", 2, 12, {"Rose Flower", "Shop Aoyama"}},
        {"a word ending at the line's end", "Rose Flower Shop", 2, 11, {"Rose Flower", "Shop"}},
        {"the spaces at a break", "Rose   Flower", 2, 8, {"Rose", "Flower"}},
        {"shared out, each line up to its share",
         "Garden Rose Flower Shop Minami Aoyama",
         2,
         12,
         {"Garden Rose Flower", "Shop Minami Aoyama"}},
        {"Japanese, then a Latin word", "東京都港区Roppongi Hills", 2, 14, {"東京都港区", "Roppongi Hills"}},
        {"Japanese text breaks at any character", "東京都港区六本木ヒルズ", 2, 14, {"東京都港区六本", "木ヒルズ"}},
        {"a word longer than the line", "Supercalifragilistic", 2, 10, {"Supercalif", "ragilistic"}},
        {"after a hyphen", "1-2-3 Minami-Aoyama", 2, 14, {"1-2-3 Minami-", "Aoyama"}},
        {"only spaces before a long word: cut inside it",
         "  Supercalifragilistic",
         2,
         12,
         {"  Supercalif", "ragilistic"}},
        {"the shop's lines wrapped by words", "Rose Flower Shop\r\nAoyama", 3, 12, {"Rose Flower", "Shop", "Aoyama"}},
        {"half-width katakana break anywhere, a sound mark staying with its kana", "ﾛｰｽﾞﾌﾗﾜｰｼｮｯﾌﾟｱｵﾔﾏ", 2, 12,
         {"ﾛｰｽﾞﾌﾗﾜｰｼｮｯ", "ﾌﾟｱｵﾔﾏ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Whole_Print_Lines(c.text, c.count, c.width), padded(c.lines, c.count));
    }
    EXPECT_EQ(Whole_Print_Pieces("Rose Flower", 2, 8), (Lines{"Rose Flo", "wer"}));
}

// Where a word cut would leave a line longer than its room shows, the line
// is cut at the byte rather than the text refused.
TEST(Readable_Print_Lines, AWordGivesWayBeforeALineIsTooLongToRead) {
    const orvane::Readable_Lines words = Readable_Print_Lines("ABCDEFGH IJKLMN", 2, 10, 11);
    EXPECT_EQ(words.lines, (Lines{"ABCDEFGH", "IJKLMN"}));
    EXPECT_TRUE(words.readable);
    const orvane::Readable_Lines bytes = Readable_Print_Lines("ABCDEFGH IJKLMNOPQRST", 2, 10, 11);
    EXPECT_EQ(bytes.lines, (Lines{"ABCDEFGH IJ", "KLMNOPQRST"}));
    EXPECT_TRUE(bytes.readable);
    // A field that wraps its lines by words shows fewer of them than its
    // bytes: two lines of ten show "Shop Aoyama Minami" on three.
    const std::string text = "Rose Flower Shop Aoyama Minami";
    const orvane::Readable_Lines one_line = Readable_Print_Lines(text, 2, 12, 18);
    EXPECT_EQ(one_line.lines, (Lines{"Rose Flower", "Shop Aoyama Minami"}));
    EXPECT_TRUE(one_line.readable);
    const orvane::Readable_Lines wrapped = Readable_Print_Lines(text, 2, 12, orvane::Shrink_Room{10, 2});
    EXPECT_EQ(wrapped.lines, (Lines{"Rose Flower Sho", "p Aoyama Minami"}));
    EXPECT_TRUE(wrapped.readable);
}

// More lines than two (the card message's 11 of 24 bytes, the remarks' 8)
// and the pieces of a goods name side by side (4 of 12 bytes).
// The lines are cut from the text as it prints: no cut between a kana and
// its combining voiced mark, a family of emoji one stand-in.
TEST(Whole_Print_Lines, LinesAreCutFromTheTextAsItPrints) {
    EXPECT_EQ(Whole_Print_Lines(std::string(22, 'a') + "カ\u3099b", 2, 24), (Lines{std::string(22, 'a') + "ガ", "b"}));
    EXPECT_EQ(Whole_Print_Lines(std::string(23, 'a') + "\U0001F468\u200D\U0001F469\u200D\U0001F467様", 2, 24),
              (Lines{std::string(23, 'a') + "?", "様"}));
}

TEST(Whole_Print_Lines, TheShopsLinesAreKeptWhereTheFormHasLines) {
    struct Case {
        const char* what;
        std::string text;
        int count, width;
        Lines lines;
    } const cases[] = {
        {"a short message on the first line", "お誕生日おめでとう", 11, 24, {"お誕生日おめでとう"}},
        {"the shop's lines, each on its own",
         "お誕生日\r\nおめでとう\r\n花子より",
         11,
         24,
         {"お誕生日", "おめでとう", "花子より"}},
        {"a shop's line longer than a line goes on on the next",
         full(15) + "\r\n花子",
         11,
         24,
         {full(12), full(3), "花子"}},
        {"an empty line of the shop's kept", "拝啓\r\n\r\n敬具", 11, 24, {"拝啓", "", "敬具"}},
        {"lines widened up to twice the design to keep the shop's lines",
         full(14) + "\r\n" + full(14) + "\r\n" + full(14) + "\r\n" + full(14),
         4,
         24,
         {full(14), full(14), full(14), full(14)}},
        {"past the last line the shop's breaks are spaces", "一\r\n二\n三\r四\r\n五", 3, 24, {"一", "二", "三 四 五"}},
        {"lines that would need more than twice the design: shared out",
         full(20) + "\r\nA\r\nB\r\nC",
         3,
         12,
         {full(8), full(7), full(5) + " A B C"}},
        {"without breaks: the lines filled at the design size",
         std::string(30, 'b'),
         8,
         24,
         {std::string(24, 'b'), std::string(6, 'b')}},
        {"without breaks, longer than the lines: shared out",
         std::string(100, 'z'),
         4,
         12,
         {std::string(25, 'z'), std::string(25, 'z'), std::string(25, 'z'), std::string(25, 'z')}},
        {"one line takes the whole text", full(30) + "\r\n" + full(30), 1, 12, {full(30) + " " + full(30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Whole_Print_Lines(c.text, c.count, c.width), padded(c.lines, c.count));
    }
    // Pieces side by side are one line: a break there is a space.
    EXPECT_EQ(Whole_Print_Pieces("アレンジメント", 4, 12), padded({"アレンジメン", "ト"}, 4));
    EXPECT_EQ(Whole_Print_Pieces("胡蝶蘭\r\n鉢", 4, 12), padded({"胡蝶蘭 鉢"}, 4));
}

// A label's two name lines of 36 bytes at the design size, each showing 69
// at a size a shop reads: the shop's break while both lines keep to that,
// then the name shared out with the break made a space, then, where the
// space would take a line past it, without the break.
TEST(Readable_Print_Lines, TheShopsBreakGivesWayThenGoesBeforeALineIsTooLongToRead) {
    struct Case {
        const char* what;
        std::string text;
        Lines lines;
        bool readable;
    } const cases[] = {
        {"the break kept", full(20) + "\r\n" + full(5) + " 様", {full(20), full(5) + " 様"}, true},
        {"a kept line too long: shared out, the break a space",
         full(35) + "\r\n" + full(1) + " 様",
         {full(19), full(16) + " " + full(1) + " 様"},
         true},
        {"no room for the space: shared out without the break",
         full(35) + "\r\n" + full(32) + " 様",
         {full(34), full(33) + " 様"},
         true},
        {"without a break, at the limit", full(67) + " 様", {full(34), full(33) + " 様"}, true},
        {"too long to read whatever the break",
         full(34) + "\r\n" + full(34) + " 様",
         {full(35), full(33) + " 様"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const orvane::Readable_Lines got = Readable_Print_Lines(c.text, 2, 36, 69);
        EXPECT_EQ(got.lines, c.lines);
        EXPECT_EQ(got.readable, c.readable);
        if (!c.readable) continue;
        for (int width : widths_of(got.lines)) EXPECT_LE(width, 69);
    }
}

// The longest texts the screens and masters take, whole on their lines, no
// line much longer than an even share: the card message (255 characters,
// 11 lines), the remarks (150, 8 lines), a name (120, 2 lines), a goods
// kind's name (50, 4 pieces).
TEST(Whole_Print_Lines, TheLongestTextsAreSharedOutEvenly) {
    struct Case {
        const char* what;
        std::string text;
        int count, width;
        int widest;
    } const cases[] = {
        {"card message", full(255), 11, 24, 48},
        {"remarks", "A" + full(149), 8, 24, 38},
        {"name", full(120), 2, 42, 120},
        {"goods kind", full(50), 4, 12, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines lines = Whole_Print_Lines(c.text, c.count, c.width);
        std::string joined;
        for (const std::string& line : lines) joined += line;
        EXPECT_EQ(joined, c.text);
        const std::vector<int> widths = widths_of(lines);
        ASSERT_EQ(widths.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), c.widest);
        EXPECT_GT(*std::min_element(widths.begin(), widths.end()), c.widest - 4);
    }
}

// A text that the lines hold at the design size is cut as Python's cp932
// codec counts it: each line at most `width` bytes, never half a character.
TEST(Whole_Print_Lines, TextsTheLinesHoldAreCutAsPythonsCodecCountsThem) {
    const char* script = R"(
import sys
text, count, width = sys.stdin.read(), int(sys.argv[1]), int(sys.argv[2])
rest, out = text.encode("cp932"), []
for _ in range(count):
    piece = b""
    for ch in rest.decode("cp932"):
        b = ch.encode("cp932")
        if len(piece) + len(b) > width:
            break
        piece += b
    rest = rest[len(piece):]
    out.append(piece.decode("cp932"))
print("\x1f".join(out), end="")
)";
    struct Case {
        std::string text;
        int count, width;
    };
    const std::string name42 = std::string(41, 'A') + "山田";  // the 42nd byte begins 山
    const Case cases[] = {{"山田花子", 2, 42},
                          {name42, 2, 42},
                          {"ｶﾀｶﾅと漢字が混ざった長い住所の文字列です１２３４５６７８９０", 2, 42},
                          {"アレンジメント", 4, 12},
                          {"お誕生日おめでとうございます。これからも元気でね。ずっと応援しています。", 11, 24},
                          {"", 4, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> pieces = Whole_Print_Lines(c.text, c.count, c.width);
        const std::string oracle =
            testsupport::run_python(script, {std::to_string(c.count), std::to_string(c.width)}, c.text).out;
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i ? "\x1f" : "") + pieces[i];
        EXPECT_EQ(joined, oracle);
    }
    EXPECT_EQ(Whole_Print_Lines(name42, 2, 42)[1], "山田");
}

}  // namespace
