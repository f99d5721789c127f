#pragma once
// Cash-sale slips (T_URIAGE rows with KSHOHO = 0, with their T_URIAGES
// lines) moved between the live file and the archive by the month-end close
// and its cancel, inside the caller's transaction on the live file's
// connection with the archive attached. A close records the slips it moves
// (T_TUKISIME of DATA.mdb), and its cancel gives back those: a slip entered
// late with an older date, or one from before the shop's first close, goes
// with the close that archived it and comes back with its cancel. Columns
// are named, never taken by position. A slip whose number the other file
// already holds stops the move (Urikake_Refusal): a copy is never skipped
// while its original is deleted.

#include <string>

#include "app/core/values/value.h"

namespace platform::db {
class Database;
}

namespace orvane {

// Cash slips delivered on or before `last_day`, from DATA.mdb to the
// archive, as the close of `month` (its first day) moves them: recorded in
// T_TUKISIME with a row of the month and one for each slip. Rows of that
// month or a later one (a close since cancelled by a program that kept no
// record) make way.
void Cash_Slips_To_Archive(platform::db::Database& live, const Date& month, const Date& last_day);

// The cash slips the close of `month` archived, from the archive back to
// DATA.mdb, and its record removed: exactly the slips the record names, of
// any date. A close without a record (an older installation's, or one made
// before the record was kept) gives back the slips delivered after
// `last_day`, the bound of the close before it, as those files always had.
void Cash_Slips_From_Archive(platform::db::Database& live, const Date& month, const Date& last_day);

}  // namespace orvane
