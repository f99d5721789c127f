#pragma once
// What a screen showed of some rows, kept for the write that follows.
//
// With two clerks on one shop, another terminal may change, delete or add
// the rows a screen shows while the clerk works on them. The screen reads
// the rows with one query when it shows them; the write runs the same query
// again inside its own transaction, before it writes anything, and acts
// only when the rows are still as the screen showed them. What changed
// meanwhile is then neither overwritten nor brought back unseen: the write
// refuses (or asks) and the clerk is told.
//
// The query names the columns that matter to the write (those the screen
// shows and writes back); columns other routines keep up to date on their
// own (a balance, a relay result) stay out of it, so that they do not stop
// a write they have no part in. Its ORDER BY fixes the order of the rows.
// Columns a slip's save writes back tidied (a customer's name, postcode,
// address and phones, text_as_saved.h) can be named to be compared as it
// leaves them, so that a row another terminal's slip only tidied stands as
// shown.

#include <string>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

// How the rows stand now against what the screen showed.
enum class Rows_Since {
    Same,     // as shown
    Changed,  // there, but not as shown (changed, or rows added or taken away)
    Gone,     // rows were shown and none are there now (deleted, or moved to the archive)
    Added,    // none were shown (a code not in use) and some are there now
};

class Shown_Rows {
public:
    // Nothing read yet: Since() refuses (std::logic_error).
    Shown_Rows() = default;

    // The rows of `sql` with `params` as they are in `db` now, when the
    // screen shows them; the columns named in `as_saved` as a slip's save
    // leaves them (Text_As_Saved). Database failures raise
    // platform::db::DbError.
    static Shown_Rows Read(platform::db::Database& db, std::string sql, std::vector<platform::db::Value> params,
                           std::vector<std::string> as_saved = {});

    // The same query on `db` now: how the rows stand against those shown.
    // Run it inside the write's transaction, before the write.
    Rows_Since Since(platform::db::Database& db) const;

    // The same query read again (after the write, inside its transaction:
    // what the screen shows from then on).
    Shown_Rows Again(platform::db::Database& db) const;

    bool read() const { return !sql_.empty(); }
    // No row was shown.
    bool empty() const { return rows_.empty(); }
    const std::vector<std::vector<platform::db::Value>>& rows() const { return rows_; }

private:
    std::vector<std::vector<platform::db::Value>> rows_of(platform::db::Database& db) const;

    std::string sql_;
    std::vector<platform::db::Value> params_;
    std::vector<std::string> as_saved_;
    std::vector<std::vector<platform::db::Value>> rows_;
};

// What the write tells the clerk about the rows `shown`: nothing when they
// stand as shown (or when no screen handed any), `gone` when none are left,
// `changed` otherwise.
const std::string* Shown_Rows_Refusal(platform::db::Database& db, const Shown_Rows* shown, const std::string& changed,
                                      const std::string& gone);

}  // namespace orvane
