// The room of a field that shrinks to fit, against boxes of the installed
// forms whose room the printing tests read back from printed pages: the
// order sheet's address line and the label's lines on one line, the slips'
// address and name lines wrapping inside their boxes.
#include <gtest/gtest.h>

#include <string>

#include "app/core/reports/shrink_field.h"

namespace {

using orvane::Shrink_Field;
using orvane::Shrink_Field_Most;
using orvane::Shrink_Room;
using orvane::Shrink_Room_Shows;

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

// A field that wraps breaks its lines between words, as the drawing control
// does with Wordwrap: two lines of ten half-width places (18 bytes at most)
// show what they lay out on two lines, and a word that does not fit at a
// line's end takes the next; Japanese text, half-width katakana too,
// breaks at any character.
TEST(ShrinkField, AWrappingFieldShowsATextWhoseWordsStandOnItsLines) {
    const Shrink_Room room{10, 2};
    struct Case {
        const char* what;
        std::string text;
        bool shown;
    } const cases[] = {
        {"two words, the second on the next line", "Rose Flower", true},
        {"three words need three lines where any character could break on two", "Rose Flower Shop", false},
        {"a word longer than the line breaks inside it", "ABCDEFGHIJKLMNOPQR", true},
        {"a long word after a short one begins the next line and breaks there", "A BCDEFGHIJKLMNOPQ", false},
        {"a space past the line's end begins the next", "ABCDEFGHIJ KLMNOPQ", true},
        {"the line may break after a hyphen", "1-2-3-4-5-6-7-8-9", true},
        {"full-width characters break anywhere", "東京都港区六本木ヒ", true},
        {"a full-width character that does not fit at the end begins the next line", "ABCDEFGHI東京都港", true},
        {"a Latin word after Japanese text goes on whole", "東京都港Roppongi", true},
        {"half-width katakana break anywhere, as Japanese text", "ｱｲｳｴｵｶ ｷｸｹｺｻｼ ｽｾｿﾀ", true},
        {"Latin words where katakana would stand on two lines", "abcdef ghijkl mnop", false},
        {"more bytes than the field's mask keeps", "東京都港区六本木ヒル", false},
        {"empty", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Shrink_Room_Shows(room, c.text), c.shown) << c.what;
    // One line: its bytes alone.
    EXPECT_TRUE(Shrink_Room_Shows(Shrink_Room{16, 1}, "Rose Flower Shop"));
    EXPECT_FALSE(Shrink_Room_Shows(Shrink_Room{15, 1}, "Rose Flower Shop"));
}

}  // namespace
