// The rules of the goods-line array, without a screen.
#include <gtest/gtest.h>

#include "app/slip_entry/meisai_lines.h"

namespace {

using namespace orvane;

// Only the product name is set, so lines can be told apart after they move.
Meisai_Rec named(const char* name) {
    Meisai_Rec r;
    r.SHNAME = name;
    return r;
}

TEST(Meisai_Lines, GrowOnlyByWritingAndShrinkByOneDelete) {
    Meisai_Array lines;
    // Reset leaves exactly one empty line, so index 1 and index -1 both fail Exists.
    Meisai_Reset(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(Meisai_Exists(lines, 1));
    EXPECT_FALSE(Meisai_Exists(lines, -1));

    lines[0] = named("a");
    // The argument is the highest index, not a count: extending to 3 gives four lines.
    Meisai_Extend_To(lines, 3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].SHNAME, "a") << "growing keeps the lines";
    EXPECT_EQ(lines[3], Meisai_Rec{}) << "new lines are empty";
    Meisai_Extend_To(lines, 1);
    EXPECT_EQ(lines.size(), 4u) << "never shrinks";

    lines[1] = named("b");
    lines[2] = named("c");
    // Deleting index 1 of four drops "b" and shifts "c" up, leaving three. Index 3 is then past
    // the end and returns false with no change.
    EXPECT_TRUE(Meisai_Delete(lines, 1));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].SHNAME, "c") << "the following lines move up";
    EXPECT_FALSE(Meisai_Delete(lines, 3)) << "no such line";
    EXPECT_EQ(lines.size(), 3u);

    Meisai_Array one = {named("only")};
    // Deleting the sole line returns true, but one empty line takes its place.
    EXPECT_TRUE(Meisai_Delete(one, 0));
    ASSERT_EQ(one.size(), 1u) << "the array keeps one line";
    EXPECT_EQ(one[0], Meisai_Rec{});
}

}  // namespace
