#include "app/core/schema/older_opening_balances.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane::schema {

namespace {

using platform::db::Database;

// Each customer's earliest month row in one file (SQLite takes the bare
// ZENZAN from the row MIN picks; the file's index on TSCD serves the
// grouping).
std::string earliest_in(const std::string& table, const std::string& where = {}) {
    return "SELECT TSCD, ZENZAN, MIN(GTDATE) AS GTDATE FROM " + table + where + " GROUP BY TSCD";
}

// Each customer's earliest month row in both files. A pair of one moment
// may hold it in DATA.mdb (the older installation's last close was the
// customer's first), which then follows the archive's rows of the month
// before, or DATA.mdb holds the first month ever closed. A DATA.mdb paired
// with an archive of another moment that lacks the months before it would
// take its own rows for the earliest: where only the missing ones are
// filled, DATA.mdb's rows count only where the archive holds the month
// before them.
std::string earliest_rows(Database& db, std::string_view archive, Older_Balances how) {
    const std::string a(archive);
    const bool has_archive = db.has_table("T_URIKAKE", a);
    std::string rows;
    if (has_archive) rows = earliest_in(a + ".T_URIKAKE");
    if (db.has_table("T_URIKAKE", "main") && (has_archive || how == Older_Balances::Correct)) {
        const std::string backed = " WHERE EXISTS (SELECT 1 FROM " + a +
                                   ".T_URIKAKE b WHERE b.GTDATE >= date(substr(T_URIKAKE.GTDATE, 1, 7) || '-01', "
                                   "'-1 month') AND b.GTDATE < substr(T_URIKAKE.GTDATE, 1, 7) || '-01')";
        if (!rows.empty()) rows += " UNION ALL ";
        rows += earliest_in("main.T_URIKAKE", how == Older_Balances::Fill_Missing ? backed : std::string());
    }
    return rows;
}

// The customers whose earliest row is one of the older history, with what
// it carries forward: a customer without a note has only that history; one
// with a note has it where its earliest row is before the noted month (the
// rows of a customer of this program alone begin with that month).
std::string taken_over_sql(const std::string& rows, Older_Balances how) {
    return "WITH earliest AS (SELECT TSCD, IFNULL(ZENZAN, 0) AS ZENZAN, replace(substr(MIN(GTDATE), 1, 7), '-', '') "
           "AS MONTH FROM (" +
           rows +
           ") GROUP BY TSCD) SELECT e.TSCD, e.MONTH, e.ZENZAN, t.INITZANKYU FROM earliest e "
           "JOIN main.M_TOKUISAKI t ON t.TSCD = e.TSCD WHERE (trim(IFNULL(t.INITZANFLG, '')) = '' OR "
           "(trim(t.INITZANFLG) GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]' AND e.MONTH < trim(t.INITZANFLG))) AND " +
           std::string(how == Older_Balances::Correct ? "t.INITZANKYU IS NOT e.ZENZAN" : "t.INITZANKYU IS NULL") +
           " ORDER BY e.TSCD";
}

struct Change {
    std::int64_t tscd;
    std::string month;
    std::int64_t taken;
    std::optional<std::int64_t> kept;
};

// A kept opening balance set right is told on a line of its own; the ones
// filled where none was kept (every converted customer at the first start
// after an earlier version) together, the first few by name, so that they
// do not push the log's history out.
void log_changes(const std::vector<Change>& changes) {
    constexpr std::size_t Named = 20;
    std::string filled;
    std::size_t fills = 0;
    for (const Change& c : changes) {
        const std::string what =
            "customer " + std::to_string(c.tscd) + " " + std::to_string(c.taken) + " (" + c.month + ")";
        if (c.kept)
            platform::log::write("schema",
                                 "the opening balance an older installation took over set right from its "
                                 "month rows: " +
                                     what + ", was " + std::to_string(*c.kept));
        else if (++fills <= Named)
            filled += (filled.empty() ? "" : ", ") + what;
    }
    if (fills == 0) return;
    platform::log::write("schema", "the opening balance an older installation took over kept from its month rows for " +
                                       std::to_string(fills) + " customers that kept none: " + filled +
                                       (fills > Named ? " and " + std::to_string(fills - Named) + " more" : ""));
}

}  // namespace

int keep_older_opening_balances(Database& db, std::string_view archive, Older_Balances how) {
    const std::string rows = earliest_rows(db, archive, how);
    if (rows.empty()) return 0;
    std::vector<Change> changes;
    for (const platform::db::Row& r : db.query(taken_over_sql(rows, how)))
        changes.push_back({r.integer("TSCD"), r.text("MONTH"), r.integer("ZENZAN"), r.opt_integer("INITZANKYU")});
    for (const Change& c : changes)
        db.execute("UPDATE main.M_TOKUISAKI SET INITZANKYU = ? WHERE TSCD = ?", {c.taken, c.tscd});
    log_changes(changes);
    return static_cast<int>(changes.size());
}

namespace {

constexpr std::int64_t Kept_From_Month_Rows = 1;

std::int64_t user_version(Database& db) {
    const std::optional<platform::db::Value> version = db.scalar("PRAGMA main.user_version");
    const std::int64_t* number = version ? std::get_if<std::int64_t>(&*version) : nullptr;
    return number ? *number : 0;
}

}  // namespace

bool older_opening_balances_kept(Database& data_db) {
    return (user_version(data_db) & Kept_From_Month_Rows) != 0;
}

void note_older_opening_balances_kept(Database& data_db) {
    data_db.execute("PRAGMA main.user_version = " + std::to_string(user_version(data_db) | Kept_From_Month_Rows));
}

}  // namespace orvane::schema
