#pragma once
// The code masters a slip's codes name, found again as the save writes.
//
// The whole-slip check found every code the slip stores in its master (its
// kind of goods, purpose, collection and billing method, closing day, the
// lines' units and tax classes, a relay slip's partner shop in the member
// directory). While the clerk answers the save options, another terminal's
// code-master screen may delete a kind, purpose or unit, or stop offering a
// closing day, and a member-list update may leave the partner shop out. The
// save then stores nothing that names a code gone meanwhile, and says which.

#include <cstdint>
#include <string_view>

#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/slip_insert_fields.h"

namespace orvane {

// Inside the save's transaction (the lookups read Data_Db(), the partner
// shop JFTD.mdb at that moment), before anything is written: raises
// Slip_Refused naming the first code of the slip of `kind` (0 own shop, 1
// or 2 relay) no longer in its master. `verb` is the command the message
// says was not done ("登録", "訂正").
void Slip_Codes_Refuse_Gone(const Slip_Fields& fields, const Meisai_Array& lines, std::int64_t kind,
                            std::string_view verb);

}  // namespace orvane
