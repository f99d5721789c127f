#pragma once
// What the relay order entry check looks up in the databases: the parent
// slip of a one-case group, the code masters, the units usable for relay
// orders and the member directory. The questions are the caller's.

#include <cstdint>
#include <functional>
#include <string>

#include "app/relay/j_slip_rules.h"

namespace orvane::relay {

// Whether DATA.mdb holds slip `dno` as a relay order (kind 1); a slip
// only in the archive does not count.
bool J_Relay_Slip_Exists(std::int64_t dno);

// Whether unit `tani` exists in M_TANI and is marked for relay orders.
bool J_Relay_Unit_Usable(std::int64_t tani);

// The lookups of the check over the program's databases, with `ask` for
// its questions. Database failures raise platform::db::DbError.
J_Slip_Lookups J_Slip_Db_Lookups(std::function<bool(const std::string& question)> ask);

}  // namespace orvane::relay
