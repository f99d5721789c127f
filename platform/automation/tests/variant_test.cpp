/*
 * Tests Variant conversions: integers by the automation rounding and parsing rules, refusals with
 * type-mismatch or overflow codes, number and currency text, dates as day counts, deep copies of
 * arrays and change_type.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/automation/automation_error.h"
#include "platform/automation/safe_array.h"
#include "platform/automation/variant.h"

using namespace platform::automation;

namespace {

HRESULT code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.code();
    }
    return S_OK;
}

TEST(Variant, ConvertsToLongByTheAutomationRules) {
    struct Case {
        Variant in;
        std::int32_t out;
    };
    // Halves round to even: 2.5 to 2, 3.5 to 4, -2.5 to -2, -7.5 to -8. Text may carry spaces,
    // thousands separators, exponents and &H hex, where &HFFFFFFFF wraps to -1. True is -1.
    // Currency counts ten-thousandths, so 25000 is 2.5 and gives 2, and 35000 is 3.5 and gives 4.
    const Case cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant("  42 "), 42},
        {Variant("1,234"), 1234},
        {Variant("-7.5"), -8},
        {Variant("&HFF"), 255},
        {Variant("&HFFFFFFFF"), -1},
        {Variant("1e3"), 1000},
        {Variant(true), -1},
        {Variant(), 0},
        {Variant("True"), -1},
        {Variant(Currency{25000}), 2},
        {Variant(Currency{35000}), 4},
        {Variant(std::uint8_t{200}), 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.in.to_i4(), c.out) << c.in.to_string();
    }
}

TEST(Variant, RefusesWhatCannotBeANumber) {
    EXPECT_EQ(code_of([] { (void)Variant("12a").to_i4(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(code_of([] { (void)Variant("").to_i4(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(code_of([] { (void)Variant("1.2.3").to_r8(); }), DISP_E_TYPEMISMATCH);
    // Unlike the empty Variant, which converts to 0 and "", null and missing are refused.
    EXPECT_EQ(code_of([] { (void)Variant::null().to_i4(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(code_of([] { (void)Variant::null().to_string(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(code_of([] { (void)Variant::missing().to_i4(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(code_of([] { (void)Variant::bytes(std::vector<std::uint8_t>{1}).to_i4(); }), DISP_E_TYPEMISMATCH);
    // 3e9 is past the int32 range, and NaN is refused as overflow too.
    EXPECT_EQ(code_of([] { (void)Variant(3e9).to_i4(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(code_of([] { (void)Variant(40000).to_i2(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(code_of([] { (void)Variant(256).to_ui1(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(code_of([] { (void)Variant(-1).to_ui1(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(code_of([] { (void)Variant(std::nan("")).to_i4(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(code_of([] { (void)Variant(1e300).to_currency(); }), DISP_E_OVERFLOW);
}

TEST(Variant, FormatsNumbersAsText) {
    struct Case {
        Variant in;
        const char* out;
    };
    // Text keeps no more digits than needed, so 0.1 + 0.2 prints as 0.3. Large and tiny values use
    // exponents, negative zero prints as 0, and Currency prints its four decimals without trailing
    // zeros, exactly even at INT64_MIN.
    const Case cases[] = {
        {Variant(2.5), "2.5"},
        {Variant(100.0), "100"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1e15), "1E+15"},
        {Variant(0.00001), "1E-05"},
        {Variant(-0.0), "0"},
        {Variant(1.5f), "1.5"},
        {Variant(std::int16_t{-3}), "-3"},
        {Variant(false), "0"},
        {Variant(Currency{-12345}), "-1.2345"},
        {Variant(Currency{10000}), "1"},
        {Variant(Currency{INT64_MIN}), "-922337203685477.5808"},
        {Variant(), ""},
        {Variant("文字"), "文字"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.in.to_string(), c.out);
}

TEST(Variant, DatesRoundTripThroughTextAndParts) {
    // date_from_parts gives nothing for an impossible date such as 30 February.
    const auto date = date_from_parts({2026, 12, 12, 13, 5, 9});
    ASSERT_TRUE(date);
    EXPECT_EQ(Variant::date(*date).to_string(), "2026/12/12 13:05:09");
    EXPECT_DOUBLE_EQ(Variant("2026/12/12 13:05:09").to_date(), *date);
    EXPECT_DOUBLE_EQ(Variant("2026-12-12").to_date(), std::trunc(*date));
    // Day 0 is 1899/12/30. A whole day prints without a time, and a pure fraction prints as a time
    // alone.
    EXPECT_EQ(Variant::date(0).to_string(), "1899/12/30");
    EXPECT_EQ(Variant::date(0.5).to_string(), "12:00:00");
    // Before the epoch the fraction is still the time of day.
    const auto before = date_from_parts({1899, 12, 29, 6, 0, 0});
    ASSERT_TRUE(before);
    // The integer part -1 is the day and the fraction's size, 0.25 or 6:00, is the time, so the
    // value is -1 - 0.25.
    EXPECT_DOUBLE_EQ(*before, -1.25);
    EXPECT_EQ(date_to_parts(-1.25), (DateParts{1899, 12, 29, 6, 0, 0}));
    EXPECT_FALSE(date_from_parts({2026, 2, 30}));
    EXPECT_EQ(code_of([] { (void)Variant("2026/02/30").to_date(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(code_of([] { (void)Variant("tomorrow").to_date(); }), DISP_E_TYPEMISMATCH);
    // A day count of 1e9 is beyond the range of dates.
    EXPECT_EQ(code_of([] { (void)Variant(1e9).to_date(); }), DISP_E_OVERFLOW);
}

TEST(Variant, CopiesArraysDeeply) {
    Variant a = Variant::bytes(std::vector<std::uint8_t>{1, 2, 3});
    Variant b = a;
    // b holds its own copy of the array, so the change does not reach a.
    b.array()->put(0, Variant(9));
    EXPECT_EQ(a.array()->bytes()[0], 1);
    EXPECT_EQ(b.array()->bytes()[0], 9);
    EXPECT_EQ(a.type(), VT_ARRAY | VT_UI1);
    // Equality compares array contents, so restoring the byte makes the two equal again.
    EXPECT_FALSE(a == b);
    b.array()->put(0, Variant(1));
    EXPECT_TRUE(a == b);
}

TEST(Variant, ChangeTypeKeepsOrConverts) {
    EXPECT_EQ(Variant("12").change_type(VT_I4), Variant(12));
    EXPECT_EQ(Variant(12).change_type(VT_BSTR), Variant("12"));
    EXPECT_EQ(Variant(1).change_type(VT_BOOL), Variant(true));
    // 2.25 is 22500 ten-thousandths.
    EXPECT_EQ(Variant(2.25).change_type(VT_CY), Variant(Currency{22500}));
    // A number cannot become an object.
    EXPECT_EQ(code_of([] { (void)Variant(1).change_type(VT_DISPATCH); }), DISP_E_TYPEMISMATCH);
}

}  // namespace
