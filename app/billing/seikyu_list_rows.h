#pragma once
// The list rows of the detailed and the F1 invoice: a slip row (date, slip
// number, its text, amount, tax) followed by one row for each goods line of
// the slip (name, quantity, unit, unit price, amount in brackets). The unit
// is left out for the unit code 999.

#include <string>

#include "app/billing/seikyu_print_sources.h"

namespace orvane {

// "mm/dd" of the slip's date.
std::string Seikyu_Slip_Date(const Seikyu_Slip& slip);
// The slip number as plain digits.
std::string Seikyu_Slip_Number(const Seikyu_Slip& slip);
// " 　" (a half-width and a full-width blank) and the goods name, trimmed.
std::string Seikyu_Goods_Name(const Seikyu_Goods& goods);
// The unit name, trimmed; "" for the unit code 999 and for a unit without name.
std::string Seikyu_Goods_Unit(const Seikyu_Goods& goods);
// An amount of a row: "#,##0 " when zero is shown, else "#,### " (a single
// blank for zero); a missing value prints nothing.
std::string Seikyu_Row_Amount(const Value& v, bool zero_shown);
// The goods line's amount in brackets: "(1,234)"; zero "(0)" or "()".
std::string Seikyu_Goods_Amount(const Value& v, bool zero_shown);

}  // namespace orvane
