/*
 * Checks how CharCode turns code-page-932 byte strings into signed codes, how MbcsCodeToWide maps
 * those codes to UTF-16 units, and the bits FontStyleFlags gives.
 */
#include "platform/system/char_code.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(CharCode, DoubleByteSingleByteAndHalfWidthKatakana) {
    EXPECT_EQ(CharCode("\xF0\x40"), 0xF040);
    EXPECT_EQ(CharCode("\x82\xA0"), 0x82A0);
    EXPECT_EQ(CharCode("\xB1"), -79);  // half-width katakana: negative
    EXPECT_LT(CharCode("\xB1"), 0);
    EXPECT_EQ(CharCode("A"), 'A');
    EXPECT_EQ(CharCode("\x82"), 0x8200);  // a lead byte without its trail byte
    EXPECT_EQ(CharCode(""), 0);
}

TEST(CharCode, CodesToUtf16Units) {
    EXPECT_EQ(MbcsCodeToWide(0x82A0), u'あ');
    EXPECT_EQ(MbcsCodeToWide(0xF040), 0xE000);  // user-defined: private use
    EXPECT_EQ(MbcsCodeToWide(0xF9FC), 0xE757);
    EXPECT_EQ(MbcsCodeToWide(CharCode("\xB1")), u'ｱ');
    EXPECT_EQ(MbcsCodeToWide('A'), u'A');
    // The first flag sets bit 1 and the second sets bit 2; both together give 3.
    EXPECT_EQ(FontStyleFlags(false, false), 0u);
    EXPECT_EQ(FontStyleFlags(true, false), 1u);
    EXPECT_EQ(FontStyleFlags(false, true), 2u);
    EXPECT_EQ(FontStyleFlags(true, true), 3u);
}

}  // namespace
}  // namespace fv
