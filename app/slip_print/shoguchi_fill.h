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

// Fills the 64 fields of the order-sheet form from `row` (a row of
// W_JUHACHU read by column name).
void Shoguchi_Fill(const Slip_Form& form, const Slip_Record& row);

}  // namespace orvane
