// The value routines on tables of the values that reach them from input
// fields and database columns.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/core/accounting/money_range.h"
#include "app/core/values/value_routines.h"

namespace {

using namespace orvane;
using std::string;

// Shared Null and Empty values, so case tables can hold them beside text and numbers.
const Value kNull = Null{};
const Value kEmpty = Empty{};

// Null, Empty and text of nothing or ASCII spaces count as blank. A number, even zero, is never
// blank.
TEST(ValueRoutines, BlankAndNullConv) {
    EXPECT_TRUE(Is_Blank(kNull));
    EXPECT_TRUE(Is_Blank(kEmpty));
    EXPECT_TRUE(Is_Blank(string("   ")));
    EXPECT_TRUE(Is_Blank(string("")));
    EXPECT_FALSE(Is_Blank(std::int64_t{0}));
    EXPECT_FALSE(Is_Blank(0.0));
    EXPECT_FALSE(Is_Blank(string(" a ")));
    // A full-width space is text, not blank.
    EXPECT_FALSE(Is_Blank(string("　")));

    // A blank input gives the default. Anything else comes back as trimmed text, with numbers in
    // their plain form and dates as yyyy/mm/dd.
    EXPECT_EQ(Null_Conv(kNull, string("")), Value(string("")));
    EXPECT_EQ(Null_Conv(string("  "), std::int64_t{0}), Value(std::int64_t{0}));
    EXPECT_EQ(Null_Conv(std::int64_t{5}, string("")), Value(string("5")));
    EXPECT_EQ(Null_Conv(2.5, string("")), Value(string("2.5")));
    EXPECT_EQ(Null_Conv(string("  山田 太郎  "), string("")), Value(string("山田 太郎")));
    EXPECT_EQ(Null_Conv(Date{std::chrono::year(2009), std::chrono::month(4), std::chrono::day(1)}, string("")),
              Value(string("2009/04/01")));
}

struct LongCase {
    Value in;
    std::int64_t out;
};

// Only the leading number counts, and an exponent is read ("1e3" gives 1000). Halves go to the
// even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Results wider than 32 bits stay intact.
TEST(ValueRoutines, ToLongTakesTheLeadingNumberRoundedHalfToEven) {
    const LongCase cases[] = {
        {kNull, 0},
        {kEmpty, 0},
        {string("   "), 0},
        {string("abc"), 0},
        {string("2.5"), 2},
        {string("3.5"), 4},
        {string("-2.5"), -2},
        {string("1,234"), 1},  // numeric, but the leading number stops at the comma
        {string(" 42 "), 42},
        {string("1e3"), 1000},
        {std::int64_t{7}, 7},
        {2.5, 2},
        {1.5, 2},
        {true, 0},  // its text "True" has no leading number
        // Slip numbers of shops 22 and above no longer fit 32 bits.
        {string("2210040001"), 2210040001},
        {std::int64_t{221004000123}, 221004000123},
    };
    for (const LongCase& c : cases) EXPECT_EQ(To_Long(c.in), c.out) << Value_Text(c.in);
    // Twenty nines exceed the int64 maximum of about 9.22e18, so overflow_error is thrown instead
    // of a wrapped value.
    EXPECT_THROW(To_Long(string("99999999999999999999")), std::overflow_error);
}

// Commas are dropped before reading. Text that is not a whole number ("12a") gives 0, "2.5" rounds
// to 2, and true gives -1, where To_Long gives 0.
TEST(ValueRoutines, ToCurrencyAcceptsThousandsSeparators) {
    EXPECT_EQ(To_Currency(string("1,234")), 1234);
    EXPECT_EQ(To_Currency(string("-1,234,567")), -1234567);
    EXPECT_EQ(To_Currency(string("")), 0);
    EXPECT_EQ(To_Currency(kNull), 0);
    EXPECT_EQ(To_Currency(string("12a")), 0);
    EXPECT_EQ(To_Currency(string("2.5")), 2);
    EXPECT_EQ(To_Currency(std::int64_t{300}), 300);
    EXPECT_EQ(To_Currency(true), -1);
    EXPECT_THROW(To_Currency(string("1e30")), std::overflow_error);

    // Currency_Text gives digits without separators, or "" for Null or text that is not a number.
    EXPECT_EQ(Currency_Text(string("1,234")), "1234");
    EXPECT_EQ(Currency_Text(std::int64_t{0}), "0");
    EXPECT_EQ(Currency_Text(string("x")), "");
    EXPECT_EQ(Currency_Text(kNull), "");
}

// Money typed into a screen stays within 32 bits, either way; numbers as
// large are still read (slip numbers), but are no amount.
TEST(ValueRoutines, MoneyIsHeldToThe32BitRange) {
    struct Case {
        Value in;
        std::optional<Currency> out;
    };
    // The accepted range is symmetric: 2,147,483,647 and -2,147,483,647 pass, while -2,147,483,648
    // and 3e9 give nullopt. Blank and non-numeric text give 0, not nullopt.
    const Case cases[] = {
        {string("2,147,483,647"), 2'147'483'647},
        {string("2147483648"), std::nullopt},
        {string("-2147483647"), -2'147'483'647},
        {string("-2,147,483,648"), std::nullopt},
        {string("99999999999"), std::nullopt},
        {string("1e30"), std::nullopt},  // beyond even 64 bits
        {string("1,500"), 1500},
        {string(""), 0},
        {string("abc"), 0},
        {std::int64_t{3'000'000'000}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Money_Of(c.in), c.out) << Value_Text(c.in);
    EXPECT_TRUE(Money_In_Range(Money_Max));
    EXPECT_FALSE(Money_In_Range(Money_Max + 1));
    EXPECT_TRUE(Money_In_Range(-Money_Max));
    EXPECT_FALSE(Money_In_Range(Money_Min - 1));
}

// Zero, non-numeric text and Null become Null. Num_Text keeps commas as typed, but gives "" for
// zero.
TEST(ValueRoutines, ZeroAndBlankToNull) {
    EXPECT_EQ(Zero_To_Null(std::int64_t{0}), kNull);
    EXPECT_EQ(Zero_To_Null(string("0.0")), kNull);
    EXPECT_EQ(Zero_To_Null(string("abc")), kNull);
    EXPECT_EQ(Zero_To_Null(kNull), kNull);
    EXPECT_EQ(Zero_To_Null(string("12")), Value(string("12")));
    EXPECT_EQ(Num_Text(std::int64_t{0}), "");
    EXPECT_EQ(Num_Text(string("x")), "");
    EXPECT_EQ(Num_Text(std::int64_t{15}), "15");
    EXPECT_EQ(Num_Text(string("1,000")), "1,000");
    EXPECT_EQ(Blank_To_Null(string("  ")), kNull);
    EXPECT_EQ(Blank_To_Null(kNull), kNull);
    // Blank_To_Null leaves non-blank text untrimmed and leaves zero as it is.
    EXPECT_EQ(Blank_To_Null(string(" a ")), Value(string(" a ")));
    EXPECT_EQ(Blank_To_Null(std::int64_t{0}), Value(std::int64_t{0}));
}

TEST(ValueRoutines, KingakuFormatAndFlagInvert) {
    // Zero formats as "". INT64_MIN keeps all its digits, so formatting must not negate it into
    // overflow.
    EXPECT_EQ(Kingaku_Format(1234567), "1,234,567");
    EXPECT_EQ(Kingaku_Format(0), "");
    EXPECT_EQ(Kingaku_Format(999), "999");
    EXPECT_EQ(Kingaku_Format(1000), "1,000");
    EXPECT_EQ(Kingaku_Format(-1234), "-1,234");
    EXPECT_EQ(Kingaku_Format(INT64_MIN), "-9,223,372,036,854,775,808");
    // Only 1 inverts to 0; every other value shown, including -1 and 2, gives 1.
    EXPECT_EQ(Flag_Invert(1), 0);
    EXPECT_EQ(Flag_Invert(0), 1);
    EXPECT_EQ(Flag_Invert(-1), 1);
    EXPECT_EQ(Flag_Invert(2), 1);
}

TEST(ValueRoutines, TelJoinByWhichPartsArePresent) {
    struct TelCase {
        Value a, b, c;
        string out;
    };
    // Each part is trimmed. There is a result only when the third part exists or both the first
    // two do. A blank middle between present ends becomes a single space.
    const TelCase cases[] = {
        {string("03"), string("1234"), string("5678"), "03-1234-5678"},
        {string(" 03 "), string("1234 "), string(" 5678"), "03-1234-5678"},
        {string(""), string("1234"), string("5678"), "1234-5678"},
        {kNull, kNull, string("5678"), "5678"},
        {string("03"), string(""), string("5678"), "03- -5678"},
        {string("03"), string("1234"), kNull, "03-1234-"},
        {string("03"), kNull, kNull, ""},
        {kNull, string("1234"), kNull, ""},
        {kNull, kNull, kNull, ""},
    };
    for (const TelCase& c : cases) EXPECT_EQ(Tel_Join(c.a, c.b, c.c), c.out) << c.out;
}

}  // namespace
