// Counting and cutting by character: a character beyond the basic plane
// (two UTF-16 units, four UTF-8 bytes) counts one and is never split.

#include "platform/text/characters.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::text {
namespace {

const std::string Yoshi = "\xF0\xA0\xAE\xB7";  // U+20BB7, beyond the basic plane

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(Characters, ACharacterBeyondTheBasicPlaneCountsOneAndIsNeverSplit) {
    const std::string comment = repeated("あ", 99) + Yoshi;
    EXPECT_EQ(character_count(comment), 100u);
    EXPECT_EQ(left_characters(comment, 100), comment);
    EXPECT_EQ(left_characters(comment, 99), repeated("あ", 99));
    EXPECT_EQ(left_characters(comment + "い", 100), comment);

    struct Case {
        std::string text;
        std::size_t count;
        std::string left;
    };
    const Case cases[] = {
        {"", 3, ""},
        {"ab", 5, "ab"},
        {"あいうえお", 3, "あいう"},
        {"a" + Yoshi + "b", 2, "a" + Yoshi},
        {"a" + Yoshi + "b", 1, "a"},
        {Yoshi + Yoshi, 0, ""},
        // A malformed byte is one character, kept as it is.
        {"a\xFF" "b", 2, "a\xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(left_characters(c.text, c.count), c.left) << c.text << " " << c.count;
    EXPECT_EQ(character_count("a\xFF" "b"), 3u);
    EXPECT_EQ(character_count("a" + Yoshi + "b"), 3u);
}

}  // namespace
}  // namespace platform::text
