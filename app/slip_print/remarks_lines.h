#pragma once
// The remarks of a slip on the rows of their field. The field wraps at its
// width and shows only the rows its box holds, so a text whose line breaks
// take more rows would lose its end: the program lays the text over the
// rows itself, the shop's line breaks kept while the rows hold them,
// otherwise made spaces, and hands the field one line a row. A text the
// rows cannot hold is told before anything prints.

#include <string>
#include <string_view>

#include "app/slip_print/slip_layout.h"

namespace orvane {

// The rows of a remarks field and the code-page-932 bytes each shows.
struct Remarks_Field {
    int rows;
    int row_bytes;
};
// The colour forms: a row of 4.8 points in each of the five item rows,
// 52.5 mm wide.
inline constexpr Remarks_Field Colour_Remarks_Field{5, 62};
// The F1 note: five lines of 6 points in a box 89 mm wide and 11 mm high.
inline constexpr Remarks_Field F1_Remarks_Field{5, 84};

// The remarks as the field prints them: the rows of Readable_Print_Lines
// (row_bytes a row, the most a row shows) joined by line breaks (CR LF),
// without the empty rows after the text; `whole` tells whether every row
// keeps to the bytes it shows, so that the field shows the whole text.
struct Remarks_Text {
    std::string text;
    bool whole = false;
};
Remarks_Text Remarks_Print_Text(std::string_view remarks, const Remarks_Field& field);

// "" when the slip's remarks stand whole on `field`; otherwise, naming
// `sheet`, the copy that prints them: 「伝票No.<DNO>の備考が長すぎて納品書に
// 読める大きさで印刷できません。備考を短くしてから印刷して下さい。」.
std::string Remarks_Check(const Slip_Record& slip, const Remarks_Field& field, std::string_view sheet);

}  // namespace orvane
