#pragma once
// The opening balances an older installation's closes took over, kept in
// M_TOKUISAKI.INITZANKYU as the month rows show them (the earliest row of
// the older history, opening_balance_takeover.h). A customer of this
// program alone has no such row and keeps INITZANKYU as it is.
//
// A file's first start sets them right from the live pair and marks the
// file: nothing of the program writes INITZANKYU otherwise, and a close
// only adds rows after the earliest, so a marked file's INITZANKYU tells
// what was taken over also where its own rows no longer can.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
class Database;
}

namespace orvane::schema {

// One opening balance set right: the customer, the month of its earliest
// row, what that row took over, and what was kept before (none, or a value
// an upgrade copied from an opening balance edited since).
struct Older_Balance_Change {
    std::int64_t tscd;
    std::string month;
    std::int64_t taken;
    std::optional<std::int64_t> kept;
};

// Sets every INITZANKYU the month rows of DATA.mdb (`data_db`) and of its
// archive, attached as `archive`, disagree with, inside the caller's
// transaction; a file without T_URIKAKE holds no rows. Returns the changes,
// for the log once that transaction has committed.
std::vector<Older_Balance_Change> keep_older_opening_balances(platform::db::Database& data_db,
                                                              std::string_view archive);

// Writes the changes to the program's log in a few lines, naming the first
// customers of each kind and counting the rest, so that a shop of many
// customers does not push the log's history out.
void log_older_opening_balances(const std::vector<Older_Balance_Change>& changes);

// Whether a start has set this DATA.mdb's opening balances right from its
// month rows (a bit of the file's user version). A file an earlier version
// wrote has not; a copy the program makes of a received file has when the
// received file had.
bool older_opening_balances_kept(platform::db::Database& data_db);
// Marks it, inside the caller's transaction.
void note_older_opening_balances_kept(platform::db::Database& data_db);

}  // namespace orvane::schema
