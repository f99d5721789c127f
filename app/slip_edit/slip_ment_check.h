#pragma once
// The check of a corrected slip before it is saved.
//
// The rules run in a fixed order and stop at the first that fails; the
// result names its message, the field for the focus and, for a goods line,
// the rows' new top line. On its way the check decides how the destination
// and the orderer relate to the slip as stored and to their masters, and
// leaves the decisions in Slip_Save_Rec.Todoke_Mode and Tokuisaki_Mode
// (also when a later rule fails):
//
//   0 the code was cleared (another code is stored)
//   1 nothing to ask: as stored, or the master of a new code matches
//   2 other name, address or phone; or the stored slip has gone
//   3 the new code is not in its master
//   4 (orderer) a credit slip without a customer to bill
//
// The check reads the slip's number and kind from Slip_Save_Rec, shows
// nothing, and changes neither a field nor a database.

#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/slip_check.h"
#include "app/slip_entry/slip_insert_fields.h"

namespace orvane {

// `scroll_top` is the goods rows' top line (VScroll's value). Database
// failures raise platform::db::DbError.
Slip_Check_Result Slip_Ment_Check_Run(const Slip_Fields& fields, const Meisai_Array& lines, int scroll_top);

}  // namespace orvane
