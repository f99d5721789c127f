// The texts of an invoice's lines and the display masks of the forms.
#include <gtest/gtest.h>

#include <chrono>

#include "app/billing/seikyu_formats.h"
#include "app/billing/seikyu_line_text.h"

namespace {

using namespace orvane;

TEST(Seikyu_Line_Text, TheRecipientWhenSomebodyElseElseTheGoods) {
    struct Case {
        Value goods, customer, recipient;
        std::string text;
    };
    const Case cases[] = {
        // The same person written in other blanks and widths: the goods, half-width, not trimmed.
        {std::string("アレンジ　Ａ "), std::string("山田　太郎"), std::string("山田 太郎"), "ｱﾚﾝｼﾞ A "},
        {std::string("花束"), std::string("ﾔﾏﾀﾞ ﾀﾛｳ"), std::string("ヤマダ\r\nタロウ"), "花束"},
        // Somebody else: without blanks, half-width, with the honorific.
        {std::string("花束"), std::string("山田花店"), std::string("佐藤　花子 "), "佐藤花子 様"},
        {std::string("花束"), std::string("山田花店"), std::string("ＡＢＣ商事"), "ABC商事 様"},
        // A blank recipient of a named customer: the honorific alone.
        {std::string("花束"), std::string("山田花店"), Null{}, " 様"},
        // Two blank names: the goods; blank goods: nothing.
        {std::string("花束"), Null{}, std::string("  "), "花束"},
        {Null{}, Null{}, Null{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Seikyu_Line_Text(c.goods, c.customer, c.recipient), c.text) << Value_Text(c.recipient);
}

TEST(Seikyu_Formats, MasksOfTheForms) {
    EXPECT_EQ(Format_Amount(0), "0");
    EXPECT_EQ(Format_Amount(-1234567), "-1,234,567");
    EXPECT_EQ(Format_Amount_Blank(0), "");
    EXPECT_EQ(Format_Amount_Blank(999), "999");
    EXPECT_EQ(Format_Digits(Value(std::int64_t{109040001})), "109040001");
    EXPECT_EQ(Format_Digits(Value(Null{})), "");
    EXPECT_EQ(Format_Mmdd(Value(std::string("2009-04-05"))), "04/05");
    EXPECT_EQ(Format_Mmdd(Value(Null{})), "");
    EXPECT_EQ(Format_Shime(Date{std::chrono::year(2004), std::chrono::May, std::chrono::day(31)}),
              "( 2004年05月31日締切 )");
    // Seven places filled from the right; a longer code follows the mark whole.
    EXPECT_EQ(Format_Post("1234567"), "〒1234567");
    EXPECT_EQ(Format_Post("12345"), "〒  12345");
    EXPECT_EQ(Format_Post(""), "〒       ");
    EXPECT_EQ(Format_Post("123-4567"), "〒123-4567");
}

}  // namespace
