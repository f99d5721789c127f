#pragma once
// The destination and customer of a slip's codes as the whole-slip check
// compared them with the slip, for the save that follows.
//
// The check decides from those rows what the save options offer (register
// a new master, change the master, leave it); while the clerk answers,
// another terminal may register, change or delete the same destination or
// customer. The save stores the slip only while the master of each code it
// carries is still as the check found it: otherwise it stores nothing and
// says so, and the next save checks and asks again.

#include <cstdint>
#include <string_view>

#include "app/core/data/shown_rows.h"
#include "app/slip_entry/slip_insert_fields.h"

namespace platform::db {
class Database;
}

namespace orvane {

struct Slip_Masters_Checked {
    std::int64_t todoke_code = 0;
    Shown_Rows todoke;  // M_TODOKE of In_TDCD (nothing read for a blank code)
    std::int64_t tokuisaki_code = 0;
    Shown_Rows tokuisaki;  // M_TOKUISAKI of In_CNCD (likewise)
};

// The rows of the slip's codes as they are in `data` now.
Slip_Masters_Checked Slip_Masters_Read(platform::db::Database& data, const Slip_Fields& fields);

// Inside the save's transaction, before anything is written: raises
// Slip_Refused when the destination or customer of a code the slip carries
// is no longer as the check found it (registered, changed or deleted since),
// whatever the save options answered: a master to register or change would
// be written over, and one left as it is would be referred to by a code
// that names nobody, or someone else. `verb` is the command the message
// says was not done ("登録", "訂正").
void Slip_Masters_Refuse_Changed(platform::db::Database& data, const Slip_Masters_Checked& checked,
                                 std::string_view verb = "登録");

}  // namespace orvane
