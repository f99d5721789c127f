// An address on two print lines that shrink to fit: each case gives the
// whole text back on its two lines; the byte widths of the long address's
// lines are counted again by Python's cp932 codec.
#include <gtest/gtest.h>

#include <sstream>

#include "app/core/reports/two_print_lines.h"
#include "testsupport/testsupport.h"

namespace {

using orvane::Two_Print_Lines;

// `count` full-width characters.
std::string Full(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "丁";
    return s;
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
        {"within two lines: the first filled", Full(30), 36, Full(18), Full(12)},
        {"a character over the line's end begins the second", std::string(41, 'A') + "山田", 42, std::string(41, 'A'),
         "山田"},
        {"longer than two lines: halves", Full(50), 36, Full(25), Full(25)},
        {"odd bytes: the middle character stays whole", "A" + Full(40), 36, "A" + Full(20), Full(20)},
        {"a break kept", "丸の内１－１\r\n丸の内ビル２０階", 36, "丸の内１－１", "丸の内ビル２０階"},
        {"a break at the end", "東京都\r\n", 36, "東京都", ""},
        {"a break kept past the width", Full(20) + "\r\n" + Full(5), 36, Full(20), Full(5)},
        {"further breaks become spaces", "一\r\n二\r\n三\n四\r五", 36, "一", "二 三 四 五"},
        {"a break that would leave a long line: halves", Full(60) + "\r\n" + Full(2), 36, Full(31),
         Full(29) + " " + Full(2)},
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

}  // namespace
