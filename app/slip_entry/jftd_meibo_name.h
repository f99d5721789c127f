#pragma once
// The name of a relay member shop from the member directory of JFTD.mdb.

#include <string>
#include <string_view>

namespace orvane {

// The shop's name for a member code; "" when the code is blank (nothing is
// looked up) or not in the directory. When the shop is found, its name,
// address, order telephone and fax number are also left, trimmed, in
// Meibo_Rec. A database failure raises platform::db::DbError.
std::string Jftd_Meibo_Name(std::string_view code);

}  // namespace orvane
