// The marked row of the code lists when they open and as Up and Down move it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/relay/j_code_list_marks.h"

namespace {

using orvane::relay::J_Code_List_Mark;
using orvane::relay::J_Code_List_Move;

TEST(CodeListMarks, TheFieldsCodeMarksItsRow) {
    const std::vector<std::string> age{"1", "2", "3", "4", "5", "6", "999"};
    const std::vector<std::string> mail{"0", "1"};
    // Marks are 1-based row numbers: code "999", the seventh entry, gives 7. A result of 0 means
    // no row is marked, as for "" and for the absent code "7".
    EXPECT_EQ(J_Code_List_Mark(age, "999"), 7);
    EXPECT_EQ(J_Code_List_Mark(age, "3"), 3);
    EXPECT_EQ(J_Code_List_Mark(age, ""), 0);
    EXPECT_EQ(J_Code_List_Mark(age, "7"), 0);
    EXPECT_EQ(J_Code_List_Mark(mail, "0"), 1) << "a field holding 0 marks the row of code 0";
    EXPECT_EQ(J_Code_List_Mark(mail, "x"), 1) << "a text that is no number counts as 0";
    // An empty list marks nothing, even for a code that could match.
    EXPECT_EQ(J_Code_List_Mark({}, "1"), 0);
}

TEST(CodeListMarks, UpAndDownStopAtTheEnds) {
    EXPECT_EQ(J_Code_List_Move(0, 3, true), 1) << "Down from no row marks row 1";
    // Up from no mark leaves nothing marked.
    EXPECT_EQ(J_Code_List_Move(0, 3, false), 0);
    // Up from row 1 and Down from the last row (3 of 3) stay where they are; neither wraps to the
    // other end.
    EXPECT_EQ(J_Code_List_Move(1, 3, false), 1);
    EXPECT_EQ(J_Code_List_Move(2, 3, false), 1);
    EXPECT_EQ(J_Code_List_Move(3, 3, true), 3);
    EXPECT_EQ(J_Code_List_Move(2, 3, true), 3);
    EXPECT_EQ(J_Code_List_Move(0, 0, true), 0) << "an empty list has no row to mark";
}

}  // namespace
