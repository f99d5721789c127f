#pragma once
// Cash-sale slips (T_URIAGE rows with KSHOHO = 0, with their T_URIAGES
// lines) moved between the live file and the archive by the month-end close
// and its cancel, inside the caller's transaction on the live file's
// connection with the archive attached. Columns are named, never taken by
// position. A slip whose number the other file already holds stops the move
// (Urikake_Refusal): a copy is never skipped while its original is deleted.

#include <string>

#include "app/core/values/value.h"

namespace platform::db {
class Database;
}

namespace orvane {

// Cash slips delivered on or before `last_day`, from DATA.mdb to the archive.
void Cash_Slips_To_Archive(platform::db::Database& live, const Date& last_day);

// Cash slips delivered after `last_day`, from the archive back to DATA.mdb:
// the ones Cash_Slips_To_Archive moved with a later bound than `last_day`.
void Cash_Slips_From_Archive(platform::db::Database& live, const Date& last_day);

}  // namespace orvane
