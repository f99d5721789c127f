#pragma once
// Reading the print copy of a slip (T_URIAGE and T_URIAGES of Temp.Mdb)
// with the names of its codes from the masters of DATA.mdb.

#include <vector>

#include "app/core/values/value.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

// Every slip of the print copy, in slip-number order: all columns of
// T_URIAGE, with YOTONM and HINSHUNM (Null where the code has no master
// row).
std::vector<Slip_Record> Slip_Print_Records();

// The item lines of slip `dno` in the print copy, in line-number order, as
// printed: a blank quantity or price is 0, a unit of code 999 (or none) has
// no name.
std::vector<Print_Line> Slip_Print_Lines(const Value& dno);

// The name of a code in a master of DATA.mdb (M_YOTO, M_HINSHU, M_TANI):
// Null for a blank code or one the master does not hold.
Value Master_Name(const char* table, const char* code_column, const char* name_column, const Value& code);

}  // namespace orvane
