#pragma once
// The opening balances an older installation's closes took over
// (M_TOKUISAKI.INITZANKYU). Those closes noted nothing, but their month rows
// show it: a customer's earliest row of that history carries forward the
// opening balance its close took over, as it stood then. A close of this
// program notes what it takes over (INITZANFLG, the month), so that history
// is every month row of a customer without a note, and the rows before the
// noted month of one with a note (a converted customer whose opening
// balance an earlier version of this program took over a second time). A
// customer of this program alone has no such row and keeps INITZANKYU as
// it is.
//
// The received-pair rule judges the older installation's balances by it,
// so it must come from the rows of one moment: a file's first start sets
// it right from the live files, and a received pair only gets the ones it
// lacks.

#include <string_view>

namespace platform::db {
class Database;
}

namespace orvane::schema {

enum class Older_Balances {
    Correct,       // every kept opening balance the rows disagree with
    Fill_Missing,  // only where none is kept, from DATA.mdb's rows only
                   // where the archive holds the month before them
};

// Sets INITZANKYU from the month rows of DATA.mdb (`data_db`) and of its
// archive, attached to it as `archive`, inside the caller's transaction; a
// file without T_URIKAKE holds no rows. Each change is written to the
// program's log. Returns how many customers changed.
int keep_older_opening_balances(platform::db::Database& data_db, std::string_view archive, Older_Balances how);

// Whether a start has set this DATA.mdb's opening balances right from its
// month rows. Nothing of the program writes INITZANKYU otherwise, and a
// close only adds rows after the earliest, so once is enough for a file; a
// file an earlier version wrote, or a copy the program made anew, has not
// been set right yet. The mark is a bit of the file's user version.
bool older_opening_balances_kept(platform::db::Database& data_db);
// Marks it, inside the caller's transaction.
void note_older_opening_balances_kept(platform::db::Database& data_db);

}  // namespace orvane::schema
