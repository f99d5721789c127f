/*
 * Checks that CEudcRanges reads only the code-page-932 value of its registry key, and how
 * ParseRanges treats well-formed and malformed range texts.
 */
#include "platform/system/eudc_ranges.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/system/char_code.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using Range = CEudcRanges::Range;

TEST(EudcRanges, ReadFromTheRegistry) {
    testsupport::ScopedRegistry registry;
    {
        CEudcRanges none;
        EXPECT_TRUE(none.GetRanges().empty());
        EXPECT_FALSE(none.Contains(0xF040));
        EXPECT_FALSE(none.Contains(0));
    }
    const std::string key(CEudcRanges::kRegistryKey);
    platform::registry::set_string(key, "1252", "E000-E0FF");  // another code page's value
    // The ranges are read in the constructor, so each check builds a new object after the value is
    // set.
    EXPECT_TRUE(CEudcRanges().GetRanges().empty());

    platform::registry::set_string(key, "932", "F040-F9FC");
    CEudcRanges one;
    EXPECT_EQ(one.GetRanges(), (std::vector<Range>{{0xF040, 0xF9FC}}));
    EXPECT_TRUE(one.Contains(0xF040));
    EXPECT_TRUE(one.Contains(0xF9FC));
    EXPECT_FALSE(one.Contains(0xF9FD));
    // A half-width katakana code is negative, so it falls outside every range.
    EXPECT_FALSE(one.Contains(CharCode("\xB1")));

    platform::registry::set_string(key, "932", "F040-F9FC,8140-817E");
    CEudcRanges two;
    EXPECT_EQ(two.GetRanges().size(), 2u);
    EXPECT_TRUE(two.Contains(0x8150));
}

TEST(EudcRanges, ParsingOfTheValue) {
    const struct {
        const char* text;
        std::vector<Range> ranges;
    } cases[] = {
        {"", {}},
        {"F040", {}},
        {"f040-f9fc", {{0xF040, 0xF9FC}}},
        {" 0xF040 - F9FC ,8140-817E", {{0xF040, 0xF9FC}, {0x8140, 0x817E}}},
        {"F040-F9FC,", {{0xF040, 0xF9FC}}},
        {"zz-F9FC,8140-817E", {{0x8140, 0x817E}}},  // an unreadable pair is left out
        {"F040-,8140-817E", {{0x8140, 0x817E}}},
        {"1FFFFFFFF-2,1-2", {{1, 2}}},
        {"F040-F9FCjunk", {{0xF040, 0xF9FC}}},
    };
    // A pair is dropped when either number is missing or unreadable, or when its low does not fit
    // in 32 bits, as with 1FFFFFFFF. Spaces, a 0x prefix, lower case, a trailing comma and text
    // after the high number are all accepted.
    for (const auto& c : cases) EXPECT_EQ(CEudcRanges::ParseRanges(c.text), c.ranges) << c.text;
}

}  // namespace
}  // namespace fv
