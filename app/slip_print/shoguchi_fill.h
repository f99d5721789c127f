#pragma once
// The fields of one relay order sheet, filled from one row of W_JUHACHU.

#include <string>
#include <vector>

#include "app/core/reports/shrink_field.h"
#include "app/slip_print/slip_form.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

// The most bytes a field of the sheet shows whole at the smallest size a
// shop reads (6 points), by the width of its box; the form's masks keep as
// many. The texts the slip screens and the masters take need at most:
// - an address or name line (157 mm): 120 (120 characters on two lines);
inline constexpr int Order_Sheet_Line_Most = 148;
// - a line of the card message (86 mm): 48 (255 characters on 11 lines, or
//   the shop's lines kept up to twice the 24 bytes of the design);
inline constexpr int Order_Sheet_Card_Most = 81;
// - a line of the remarks (91 mm): 48 likewise (150 characters on 8 lines
//   take 38);
inline constexpr int Order_Sheet_Remarks_Most = 85;
// - a piece of the goods kind's or purpose's name (21.2 mm): 26 (the
//   masters' 50 characters over 4 pieces), more than a piece shows, so
//   that a name of more than 40 full-width characters is told.
inline constexpr int Order_Sheet_Piece_Most = 20;
// - the shop's own name (78 mm, two lines of 73 bytes): 80 (the settings'
//   40 characters);
inline constexpr Shrink_Room Order_Sheet_Shop_Name_Room{73, 2};
inline constexpr int Order_Sheet_Shop_Name_Most = Shrink_Room_Most(Order_Sheet_Shop_Name_Room);
// - the goods name (108 mm, two lines of 102 bytes): 100 (the slip
//   screen's 50 characters).
inline constexpr Shrink_Room Order_Sheet_Goods_Name_Room{102, 2};
inline constexpr int Order_Sheet_Goods_Name_Most = Shrink_Room_Most(Order_Sheet_Goods_Name_Room);

// "" when every text of `row` fits its fields on the sheet at a size a shop
// reads; otherwise the message that says which does not (the first in the
// order of the sheet).
std::string Shoguchi_Check(const Slip_Record& row);

// Fills the 64 fields of the order-sheet form from `row` (a row of
// W_JUHACHU read by column name). The texts that stand on several fields
// (addresses, names, goods kind and purpose, card message, remarks) are
// printed whole over them (Whole_Print_Lines, Whole_Print_Pieces), and the
// shop's own name and the goods name whole on their one field each: the
// fields shrink to fit, and the shop's line breaks are kept where the sheet
// has lines.
void Shoguchi_Fill(const Slip_Form& form, const Slip_Record& row);

}  // namespace orvane
