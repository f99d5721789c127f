#pragma once
// The fields of one relay order sheet, filled from one row of W_JUHACHU.

#include <string>
#include <vector>

#include "app/slip_print/slip_form.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

// The text cut into `count` pieces of at most `width` bytes of code page
// 932 each, never splitting a double-byte character (a character that does
// not fit begins the next piece); what lies beyond the last piece is
// dropped, pieces past the end are empty.
std::vector<std::string> Byte_Pieces(const std::string& text, int count, int width);

// The bytes of an address line of the sheet at the design size (10 points).
inline constexpr int Order_Sheet_Address_Width = 42;
// The most bytes an address line holds at the smallest size a shop reads
// (6 points on its 157 mm); the form's mask keeps as many. An address the
// slip screens take (120 characters) needs at most 121.
inline constexpr int Order_Sheet_Address_Most = 148;

inline constexpr const char* Order_Sheet_Long_Destination_Text =
    "お届け先の住所が長すぎて発注書に読める大きさで印刷できません。住所を短くしてから印刷して下さい。";
inline constexpr const char* Order_Sheet_Long_Orderer_Text =
    "ご依頼主の住所が長すぎて発注書に読める大きさで印刷できません。住所を短くしてから印刷して下さい。";

// "" when both addresses of `row` fit the sheet's two address lines at a
// size a shop reads; otherwise the message that says which does not.
std::string Shoguchi_Address_Check(const Slip_Record& row);

// Fills the 64 fields of the order-sheet form from `row` (a row of
// W_JUHACHU read by column name): the addresses whole on their two lines
// (Two_Print_Lines), the other split texts in their fixed byte pieces.
void Shoguchi_Fill(const Slip_Form& form, const Slip_Record& row);

}  // namespace orvane
