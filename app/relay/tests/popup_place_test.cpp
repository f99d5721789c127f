// Placement of the relay order screen's pop-up lists on a screen of
// 15175 x 9975 twips.

#include <gtest/gtest.h>

#include "app/relay/j_popup_place.h"

namespace {

using orvane::relay::J_Code_List_Place;
using orvane::relay::J_Tel_List_Place;
using orvane::relay::J_Twips_Rect;

// The screen size in twips given to every placement call; a list whose right edge would pass 15175
// is pulled back.
constexpr int kWidth = 15175, kHeight = 9975;

// Worked numbers: each list is placed at the field's top plus its height (2000 + 300 = 2300). Its
// height is 280 + 270 per row (4 rows 1360, 2 rows 820, 12 rows 3520). A list that overflows by
// even one twip is set 100 twips in from the edge (15175 − 3000 − 100 = 12075). In the right-hand
// case the list starts at 8000 + 600, with its bottom 200 above the screen's.
TEST(PopupPlace, CodeLists) {
    const struct {
        const char* name;
        J_Twips_Rect field;
        int list_width, rows;
        bool right;
        J_Twips_Rect want;
    } cases[] = {
        {"hangs under its field", {1000, 2000, 600, 300}, 3000, 4, false, {1000, 2300, 3000, 1360}},
        {"fits exactly at the right edge", {12175, 2000, 600, 300}, 3000, 2, false, {12175, 2300, 3000, 820}},
        {"moved left 100 before the edge", {12176, 2000, 600, 300}, 3000, 2, false, {12075, 2300, 3000, 820}},
        {"empty list is 280 high", {1000, 2000, 600, 300}, 3000, 0, false, {1000, 2300, 3000, 280}},
        {"purpose right of the field", {8000, 5000, 600, 300}, 3000, 12, true, {8600, 9975 - 3520 - 200, 3000, 3520}},
    };
    // Each field is compared on its own, so a failure names the case and the coordinate that
    // differs.
    for (const auto& c : cases) {
        const J_Twips_Rect got = J_Code_List_Place(c.field, c.list_width, c.rows, kWidth, kHeight, c.right);
        EXPECT_EQ(got.left, c.want.left) << c.name;
        EXPECT_EQ(got.top, c.want.top) << c.name;
        EXPECT_EQ(got.width, c.want.width) << c.name;
        EXPECT_EQ(got.height, c.want.height) << c.name;
    }
}

TEST(PopupPlace, PhoneListsStandAtTheirSidesFixedPlace) {
    // Kind 1 lands at one fixed spot, and every other kind tried, including 0 and 7, at another,
    // whatever the two sizes given.
    const J_Twips_Rect destination = J_Tel_List_Place(1, 5000, 2000);
    EXPECT_EQ(destination.left, 60);
    EXPECT_EQ(destination.top, 4290);
    for (int kind : {2, 0, 7}) {
        const J_Twips_Rect customer = J_Tel_List_Place(kind, 5000, 2000);
        EXPECT_EQ(customer.left, 4980) << kind;
        EXPECT_EQ(customer.top, 4680) << kind;
    }
}

}  // namespace
