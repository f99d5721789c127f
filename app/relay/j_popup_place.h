#pragma once
// Where the relay order screen's code list stands, in twips: under its field,
// moved left when it would pass the screen's right edge; the purpose list
// stands right of its field and ends 200 above the screen's bottom edge.

namespace orvane::relay {

struct J_Twips_Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The list's height for its number of rows.
int J_Code_List_Height(int rows);

// The list's place and size; right_of_field for the purpose field.
J_Twips_Rect J_Code_List_Place(const J_Twips_Rect& field, int list_width, int rows, int screen_width, int screen_height,
                               bool right_of_field);

// The phone list's fixed place: destinations (kind 1) and customers.
J_Twips_Rect J_Tel_List_Place(int kind, int list_width, int list_height);

}  // namespace orvane::relay
