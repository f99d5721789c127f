/*
 * Computes where the relay screen's pop-up lists stand, in twips. The code list is placed from its
 * field's rectangle, its row count and the screen size. The phone list takes one of two fixed
 * places.
 */
#include "app/relay/j_popup_place.h"

namespace orvane::relay {

// A negative row count counts as zero, so the height is never below 280. Three rows give 3*270+280
// = 1090.
int J_Code_List_Height(int rows) { return (rows > 0 ? rows : 0) * 270 + 280; }

J_Twips_Rect J_Code_List_Place(const J_Twips_Rect& field, int list_width, int rows, int screen_width, int screen_height,
                               bool right_of_field) {
    J_Twips_Rect list{0, 0, list_width, J_Code_List_Height(rows)};
    if (right_of_field) {
        list.left = field.left + field.width;
        // Beside the field, the list's bottom edge is pinned 200 above the screen's bottom,
        // whatever the field's top.
        list.top = screen_height - list.height - 200;
        return list;
    }
    // Example: field.left 9000 with list_width 2000 on a 10000-wide screen passes the edge (11000
    // > 10000), so left becomes 10000-2000-100 = 7900.
    list.left = field.left + list_width > screen_width ? screen_width - list_width - 100 : field.left;
    list.top = field.top + field.height;
    return list;
}

J_Twips_Rect J_Tel_List_Place(int kind, int list_width, int list_height) {
    if (kind == 1) return {60, 4290, list_width, list_height};
    return {4980, 4680, list_width, list_height};
}

}  // namespace orvane::relay
