#pragma once
// The marked row of the relay order screen's code lists: which row a
// field's code marks when its list opens, and how Up and Down move the mark.
// Rows are numbered from 1; 0 is no current row.

#include <string>
#include <string_view>
#include <vector>

namespace orvane::relay {

// Whether a row's code is the field's code, both read as whole numbers (a
// text that is no number counts as 0); a blank field text marks no row.
bool J_Code_Equal(std::string_view code, std::string_view field_text);

// The row whose code equals the field's text (J_Code_Equal); 0 for a blank
// text or no match. Where several rows match, the last one is current.
int J_Code_List_Mark(const std::vector<std::string>& codes, std::string_view field_text);

// The current row after Down (forward) or Up; at either end it stays, and
// Up from no current row stays at 0 while Down marks row 1.
int J_Code_List_Move(int current, int row_count, bool down);

}  // namespace orvane::relay
