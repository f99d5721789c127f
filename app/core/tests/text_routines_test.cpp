// Byte-width routines against Python's cp932 codec, and the text routines
// of the print paths on their case tables.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/values/text_routines.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using std::string;

// Texts as the screens hold them: ASCII, half-width katakana with voiced
// marks, full-width kana and kanji, symbols, mixtures. (Characters of the
// IBM extensions are left out: Python writes them in the NEC-selected rows
// 0xED/0xEE where Windows uses 0xFA-0xFC, so cuts through them differ.)
const std::vector<string> kTexts = {
    "",        "abc",     "ｱｲｳｶﾞﾊﾟ",       "あいうえお",        "東京都千代田区丸の内１－１－１",
    "a東b京c", "橋①～∵¬", "ﾔﾏﾀﾞ 花子　様", "〒100-0005 東京都",
};

// Prints, for each text and each cut, LenB, LeftB and MidB as Python's
// codec gives them; bytes that do not decode on their own (a cut
// double-byte character) print as "・".
const char* const kOracle = R"(
import sys, codecs
codecs.register_error('dot', lambda e: ('・', e.end))
def norm(s):
    for c in '\uf8f0\uf8f1\uf8f2\ufffd':
        s = s.replace(c, '・')
    return s
for line in sys.stdin.buffer.read().decode('utf-8').split('\n')[:-1]:
    b = line.encode('cp932')
    out = [str(len(b))]
    for m in range(0, len(b) + 2):
        k = 0
        while k < len(line) and len(line[:k + 1].encode('cp932')) <= m:
            k += 1
        out.append(line[:k])
    for start in range(1, len(b) + 2):
        for length in range(0, 5):
            out.append(norm(b[start - 1:start - 1 + length].decode('cp932', errors='dot')))
        out.append(norm(b[start - 1:].decode('cp932', errors='dot')))
    print('\t'.join(out))
)";

string normalised(string s) {
    for (const char* substitute : {"\uF8F0", "\uF8F1", "\uF8F2", "\uFFFD"}) {
        for (std::size_t pos; (pos = s.find(substitute)) != string::npos;) s.replace(pos, 3, "・");
    }
    return s;
}

std::vector<string> split_tabs(const string& line) {
    std::vector<string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

TEST(ByteRoutines, AgreeWithPythonsCp932Codec) {
    string input;
    for (const string& t : kTexts) input += t + "\n";
    const auto oracle = testsupport::run_python(kOracle, {}, input);
    ASSERT_EQ(oracle.exit_code, 0);
    std::istringstream out(oracle.out);
    for (const string& text : kTexts) {
        string line;
        ASSERT_TRUE(std::getline(out, line));
        const std::vector<string> expected = split_tabs(line);
        std::size_t f = 0;
        const std::int64_t width = LenB_Text(text);
        EXPECT_EQ(std::to_string(width), expected[f++]) << text;
        for (std::int64_t m = 0; m <= width + 1; ++m)
            EXPECT_EQ(LeftB_Text(text, m), expected[f++]) << text << " LeftB " << m;
        for (std::int64_t start = 1; start <= width + 1; ++start) {
            for (std::int64_t length = 0; length <= 4; ++length)
                EXPECT_EQ(normalised(MidB_Text(text, start, length)), expected[f++])
                    << text << " MidB " << start << ", " << length;
            EXPECT_EQ(normalised(MidB_Text(text, start)), expected[f++]) << text << " MidB " << start;
        }
        EXPECT_EQ(f, expected.size()) << text;
    }
}

TEST(ByteRoutines, LeftBNeverSplitsADoubleByteCharacter) {
    EXPECT_EQ(LeftB_Text("あいうえお", 5), "あい");
    EXPECT_EQ(LeftB_Text("aあ", 2), "a");
    EXPECT_EQ(LenB_Text("髙ⅰ"), 4);
    EXPECT_EQ(LeftB_Text("髙ⅰ", 3), "髙");
    EXPECT_EQ(LeftB_Text("abc", 0), "");
    EXPECT_EQ(LeftB_Text("abc", -3), "");
    EXPECT_EQ(LeftB_Text("abc", 10), "abc");
    EXPECT_THROW(MidB_Text("abc", 0, 1), std::out_of_range);
    EXPECT_THROW(MidB_Text("abc", 1, -1), std::out_of_range);
    EXPECT_EQ(MidB_Text("abc", 9, 2), "");
}

TEST(TextSplit2, SplitsAnAddressIntoTwoPrintLines) {
    string fifty;
    for (int i = 0; i < 50; ++i) fifty += "あ";
    string first, second;
    Text_Split2(fifty, first, second, 40);
    EXPECT_EQ(LenB_Text(first), 40);
    EXPECT_EQ(LenB_Text(second), 40);  // the last ten characters are dropped

    // With a line break, the first line is uncut and the second starts after
    // the break, without the line feed.
    Text_Split2("東京都千代田区丸の内一丁目一番一号大手町ビルヂング\r\n三階", first, second, 40);
    EXPECT_EQ(first, "東京都千代田区丸の内一丁目一番一号大手町ビルヂング");
    EXPECT_EQ(second, "三階");
    Text_Split2("東京都\r\n", first, second, 40);
    EXPECT_EQ(first, "東京都");
    EXPECT_EQ(second, "");

    // A double-byte character straddling the end of the second line is left
    // out whole.
    const string text = string(40, 'a') + "b" + fifty;
    Text_Split2(text, first, second, 40);
    EXPECT_EQ(first, string(40, 'a'));
    EXPECT_EQ(LenB_Text(second), 39);
    EXPECT_EQ(second.substr(0, 1), "b");
    EXPECT_EQ(second.find("・"), string::npos);

    Text_Split2("", first, second, 44);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "");

    // The lines of the text as it prints: a kana and its combining voiced
    // mark are one character, and 𠮷 its one-byte stand-in.
    const string kana = "アイウエオアイウエオアイウエオアイウエ";  // 19 full-width, 38 bytes
    Text_Split2(kana + "カ\u3099ラ", first, second, 40);
    EXPECT_EQ(first, kana + "ガ");
    EXPECT_EQ(second, "ラ");
    Text_Split2(string(39, 'a') + "\U00020BB7田", first, second, 40);
    EXPECT_EQ(first, string(39, 'a') + "?");
    EXPECT_EQ(second, "田");
}

TEST(TextRoutines, OneLineText) {
    EXPECT_EQ(One_Line_Text(Null{}), "");
    EXPECT_EQ(One_Line_Text(string("   ")), "");
    EXPECT_EQ(One_Line_Text(string(" 山田\r\n太郎 ")), "山田 太郎");
    EXPECT_EQ(One_Line_Text(string("a\rb\nc")), "a b c");
    EXPECT_EQ(One_Line_Text(string("山田　　 太郎")), "山田 太郎");
    EXPECT_EQ(One_Line_Text(string("a\r\n\r\n  b")), "a b");
}

TEST(TextRoutines, NarrowAndWideText) {
    EXPECT_EQ(Narrow_Text(Null{}), "");
    EXPECT_EQ(Narrow_Text(string("   ")), "");
    EXPECT_EQ(Narrow_Text(string(" バラ　ＡＢ１ ")), " ﾊﾞﾗ AB1 ");  // not trimmed
    EXPECT_EQ(Narrow_Text(string("花束")), "花束");
    EXPECT_EQ(Wide_Text(string(" ﾔﾏﾀﾞ ﾀﾛｳ　様 ")), "ヤマダタロウ様");
    EXPECT_EQ(Wide_Text(string("abc 1")), "ａｂｃ１");
    EXPECT_EQ(Wide_Text(Null{}), "");
}

TEST(TextRoutines, KanaCheck) {
    struct KanaCase {
        const char* text;
        bool ok;
    };
    const KanaCase cases[] = {
        {"ー", true},
        {"", true},
        {"ヤマダ　タロウ", true},
        {"ヤマダ タロウ", true},
        {"ヤマダ・タロウ－", true},
        {"ヴヵヶァ", true},
        {"ヤマダ−", true},  // the minus sign that input methods type for "－"
        {"ｱｲｳ", false},
        {"やまだ", false},
        {"山田", false},
        {"ABC", false},
        {"ヤマダ1", false},
        {"ヷ", false},                // no code-page-932 form
        {"\xF0\x9F\x8C\xB8", false},  // a flower emoji
    };
    for (const KanaCase& c : cases) EXPECT_EQ(Kana_Check(c.text), c.ok) << c.text;
}

TEST(TextRoutines, BubbleSortSortsElementsOneToCount) {
    std::vector<string> items = {"zero", "ばら", "b", "a", "B", "last"};
    BubbleSort1(4, items);
    EXPECT_EQ(items, (std::vector<string>{"zero", "B", "a", "b", "ばら", "last"}));
    std::vector<string> one = {"x", "b"};
    BubbleSort1(1, one);
    EXPECT_EQ(one, (std::vector<string>{"x", "b"}));
    BubbleSort1(0, one);
    EXPECT_EQ(one, (std::vector<string>{"x", "b"}));
}

}  // namespace
