// The room of a field that shrinks to fit, against boxes of the installed
// forms whose room the printing tests read back from printed pages: the
// order sheet's address line and the label's lines on one line, the slips'
// address and name lines wrapping inside their boxes.
#include <gtest/gtest.h>

#include "app/core/reports/shrink_field.h"

namespace {

using orvane::Shrink_Field;
using orvane::Shrink_Field_Most;

TEST(ShrinkField, ALineHoldsAHalfWidthCharacterPerHalfFontAndAWrappingBoxItsLines) {
    struct Case {
        const char* what;
        Shrink_Field field;
        double points;
        int most;
    };
    const Case cases[] = {
        {"the order sheet's address line", {157, 6, false}, 6, 148},
        {"a label's line", {74, 5, false}, 6, 69},
        // Two lines of 5 points need 10 points of height; 3.5 mm is 9.9.
        {"a slip's orderer address line, one line high", {112, 3.5, true}, 5, 126},
        {"a slip's delivery address line, two lines high", {112, 4, true}, 5, 2 * 125},
        {"the F1 note's delivery name line, three lines high", {108, 6, true}, 5, 3 * 121},
        {"a box lower than the font", {108, 1, true}, 5, 122},
        {"no size", {108, 6, true}, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Shrink_Field_Most(c.field, c.points), c.most) << c.what;
}

}  // namespace
