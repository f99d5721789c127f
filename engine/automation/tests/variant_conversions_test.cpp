/*
 * Tests the Variant conversions: which values count as item names rather than positions, integer
 * conversion of a digit string, the display text of numbers in fixed and exact form, and byte
 * conversion of strings and byte arrays. The byte tests include the values the conversion refuses
 * while leaving the buffer untouched.
 */
#include <gtest/gtest.h>

#include "engine/automation/variant_conversions.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/safe_array.h"

namespace {

using namespace fv;
using platform::automation::Variant;

TEST(VariantConversions, ItemNamesAndIndexes) {
    EXPECT_FALSE(VariantIsItemName(Variant("12")));
    EXPECT_TRUE(VariantIsItemName(Variant("A1")));
    // Only a string made wholly of the ASCII digits 0-9 is a position. An empty string is a name,
    // and a space, a minus sign or any other character makes a string a name.
    EXPECT_TRUE(VariantIsItemName(Variant("")));
    EXPECT_TRUE(VariantIsItemName(Variant(" 3")));
    EXPECT_TRUE(VariantIsItemName(Variant("-1")));
    EXPECT_TRUE(VariantIsItemName(Variant("３")));  // a full-width digit is a name
    EXPECT_FALSE(VariantIsItemName(Variant(12)));
    EXPECT_FALSE(VariantIsItemName(Variant(2.0)));
    // Numeric kinds, including a one-byte integer, are positions whatever their value.
    EXPECT_FALSE(VariantIsItemName(Variant(std::uint8_t{1})));
    EXPECT_EQ(VariantToLong(Variant("3")), 3);
    EXPECT_THROW(VariantToLong(Variant("x")), platform::automation::AutomationError);
}

TEST(VariantConversions, DisplayTextOfNumbers) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(1.25), "1.25"},      {Variant(100.0), "100"}, {Variant(2.5), "2.5"},
        {Variant(0.1), "0.1"},        {Variant(-0.5), "-0.5"}, {Variant(1e20), "100000000000000000000"},
        {Variant(1e-7), "0.0000001"}, {Variant(-0.0), "0"},    {Variant(12), "12"},
        {Variant(1.5f), "1.5"},       {Variant("abc"), "abc"}, {Variant::date(45000.5), "45000.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(VariantToText(value, false), text);
    // In exact form the value goes through VariantToString instead, giving the exponent form and a
    // formatted date.
    EXPECT_EQ(VariantToText(Variant(1e20), true), "1E+20");
    EXPECT_EQ(VariantToText(Variant::date(45000.5), true), "2023/03/15 12:00:00");
}

TEST(VariantConversions, BytesOfStringsAndByteArrays) {
    CByteBuffer buffer;
    ASSERT_TRUE(VariantToBytes(buffer, Variant("ｱA漢")));
    EXPECT_EQ(buffer.View(), std::string_view("\xB1"
                                              "A"
                                              "\x8A\xBF",
                                              4));
    ASSERT_TRUE(VariantToBytes(buffer, Variant::bytes(std::vector<std::uint8_t>{0, 1, 255})));
    EXPECT_EQ(buffer.View(), std::string_view("\x00\x01\xFF", 3));
    ASSERT_TRUE(VariantToBytes(buffer, Variant("")));
    EXPECT_EQ(buffer.GetSize(), 0u);
    // Refused: numbers, other arrays, two dimensions, texts code page 932 lacks.
    buffer = CByteBuffer("keep");
    EXPECT_FALSE(VariantToBytes(buffer, Variant(5)));
    EXPECT_FALSE(VariantToBytes(buffer, Variant::variants({Variant(1)})));
    EXPECT_FALSE(VariantToBytes(
        buffer, Variant(platform::automation::SafeArray(platform::automation::VT_UI1, {{0, 2}, {0, 2}}))));
    EXPECT_FALSE(VariantToBytes(buffer, Variant("😀")));
    EXPECT_EQ(buffer.View(), "keep");
    // The strict form takes a VT_BSTR straight to its string bytes, so the digits come out as the
    // text "12". A number is still refused.
    ASSERT_TRUE(VariantToBytesStrict(buffer, Variant("12")));
    EXPECT_EQ(buffer.View(), "12");
    EXPECT_FALSE(VariantToBytesStrict(buffer, Variant(12)));
}

}  // namespace
