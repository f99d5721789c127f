/*
 * Finds each customer whose INITZANKYU differs from what its earliest month row of the older
 * history carried forward, rewrites it to that row's ZENZAN, and returns the changes. A separate
 * logger writes those changes in two bounded lines. One bit of DATA.mdb's user version marks a
 * file whose balances have been set this way.
 */
#include "app/core/schema/older_opening_balances.h"

#include <variant>

#include "app/core/schema/opening_balance_takeover.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane::schema {

namespace {

using platform::db::Database;

// How many customers one log line names.
constexpr std::size_t Named = 20;

// One line naming the first customers of `changes` of one kind (set right
// from a kept value, or kept where none was), and counting the rest.
void log_line(const std::vector<Older_Balance_Change>& changes, bool set_right, const std::string& lead) {
    std::string named;
    std::size_t count = 0;
    for (const Older_Balance_Change& c : changes) {
        // Only changes of the requested kind are counted; past the first 20, a change is still
        // counted but not named. For example, 25 matches give 20 names and "and 5 more".
        if (c.kept.has_value() != set_right || ++count > Named) continue;
        named += (named.empty() ? "" : ", ") +
                 ("customer " + std::to_string(c.tscd) + " " + std::to_string(c.taken) + " (" + c.month + ")") +
                 (c.kept ? " was " + std::to_string(*c.kept) : "");
    }
    if (count == 0) return;
    platform::log::write("schema", lead + ", " + std::to_string(count) + " in all: " + named +
                                       (count > Named ? " and " + std::to_string(count - Named) + " more" : ""));
}

}  // namespace

std::vector<Older_Balance_Change> keep_older_opening_balances(Database& db, std::string_view archive) {
    // With no T_URIKAKE in either file there is no query, so nothing changes.
    const std::string takeovers = older_takeovers_sql(db, archive, Older_Rows::All);
    if (takeovers.empty()) return {};
    std::vector<Older_Balance_Change> changes;
    // IS NOT treats Null as a value, so a Null INITZANKYU also differs from any ZENZAN, while
    // equal values are skipped.
    for (const platform::db::Row& r :
         db.query("SELECT o.TSCD, o.MONTH, o.ZENZAN, t.INITZANKYU FROM (" + takeovers +
                  ") o JOIN main.M_TOKUISAKI t ON t.TSCD = o.TSCD WHERE t.INITZANKYU IS NOT o.ZENZAN ORDER BY o.TSCD"))
        changes.push_back({r.integer("TSCD"), r.text("MONTH"), r.integer("ZENZAN"), r.opt_integer("INITZANKYU")});
    // All differing rows are read into memory before the first update is written.
    for (const Older_Balance_Change& c : changes)
        db.execute("UPDATE main.M_TOKUISAKI SET INITZANKYU = ? WHERE TSCD = ?", {c.taken, c.tscd});
    return changes;
}

void log_older_opening_balances(const std::vector<Older_Balance_Change>& changes) {
    log_line(changes, true, "the opening balance an older installation took over set right from its month rows");
    // Every converted customer at the first start after an earlier version.
    log_line(changes, false, "the opening balance an older installation took over kept from its month rows");
}

namespace {

constexpr std::int64_t Kept_From_Month_Rows = 1;

std::int64_t user_version(Database& db) {
    const std::optional<platform::db::Value> version = db.scalar("PRAGMA main.user_version");
    // A version that is missing or not an integer counts as 0, so the file reads as unmarked.
    const std::int64_t* number = version ? std::get_if<std::int64_t>(&*version) : nullptr;
    return number ? *number : 0;
}

}  // namespace

bool older_opening_balances_kept(Database& data_db) { return (user_version(data_db) & Kept_From_Month_Rows) != 0; }

void note_older_opening_balances_kept(Database& data_db) {
    // The OR keeps the version's other bits, for example 4 becomes 5.
    data_db.execute("PRAGMA main.user_version = " + std::to_string(user_version(data_db) | Kept_From_Month_Rows));
}

}  // namespace orvane::schema
