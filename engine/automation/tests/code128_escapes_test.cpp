#include "engine/automation/code128_escapes.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(Code128Escapes, DecodesEveryEscapeOnlyInDataThatBeginsWithABackslash) {
    struct Case {
        std::string data;
        std::string bytes;
    };
    const Case cases[] = {
        {"\\F1ABC",
         "\xF1"
         "ABC"},
        {"\\F2\\F3\\F4", "\xF2\xF3\xF4"},
        {"\\CA1\\CB2\\CC3",
         "\xCA"
         "1\xCB"
         "2\xCC"
         "3"},
        {"\\SFx",
         "\xCF"
         "x"},
        {"\\\\F1", "\\F1"},  // an escaped backslash, then ordinary text
        {"\\F5", "\\F5"},    // no escape: the backslash stays, F and 5 are ordinary
        {"\\X\\F1", "\\X\xF1"},
        {"\\", "\\"},    // a lone backslash at the end
        {"\\F", "\\F"},  // an escape cut short
        {"\\C", "\\C"},
        {"A\\F1", "A\\F1"},  // does not begin with a backslash: unchanged
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeCode128Escapes(c.data), c.bytes) << c.data;
}

TEST(Code128Escapes, LongDataIsDecodedWhole) {
    std::string data = "\\F1";
    for (int i = 0; i < 300; ++i) data += "\\F2";
    const std::string bytes = DecodeCode128Escapes(data);
    ASSERT_EQ(bytes.size(), 301u);
    EXPECT_EQ(bytes.front(), '\xF1');
    EXPECT_EQ(bytes.back(), '\xF2');
}

}  // namespace
}  // namespace fv
