#pragma once
// Whether a code of a master is still used by the shop's data, so that the
// maintenance screen asks before deleting it: the slips and lines of
// DATA.mdb and of the archive OldDATA.mdb, the products (for units) and the
// payments (for payment methods). A deleted code would leave those rows
// pointing at nothing: their lists and prints would show the code without
// a name.

#include <cstdint>
#include <optional>
#include <string>

#include "app/settings/code_masters.h"

namespace platform::db {
class Database;
}

namespace orvane {

// What uses the code first ("売上伝票", "商品ﾏｽﾀ", "入金ﾃﾞｰﾀ"); nothing when
// nothing does, and for closing days. DbError when a file cannot be read.
std::optional<std::string> Code_In_Use(Code_Master master, std::int64_t code);

// The same on DATA.mdb's connection with the archive already attached
// (Attached_Archive), inside a transaction of its caller.
std::optional<std::string> Code_In_Use_Attached(platform::db::Database& live, Code_Master master, std::int64_t code);

}  // namespace orvane
