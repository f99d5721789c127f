#include "app/core/schema/older_opening_balances.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane::schema {

namespace {

using platform::db::Database;

// The month rows of both files, each as its customer and month (yyyymm).
std::string month_rows(Database& db, std::string_view archive) {
    std::string rows;
    for (const std::string& schema : {std::string("main"), std::string(archive)}) {
        if (!db.has_table("T_URIKAKE", schema)) continue;
        if (!rows.empty()) rows += " UNION ALL ";
        rows += "SELECT TSCD, replace(substr(GTDATE, 1, 7), '-', '') AS MONTH, IFNULL(ZENZAN, 0) AS ZENZAN FROM " +
                schema + ".T_URIKAKE";
    }
    return rows;
}

// Each customer's earliest row of the older history: every row while
// nothing is noted, else the rows before the noted month. The rows of a
// customer of this program alone begin with the noted month.
std::string taken_over_sql(const std::string& rows, Older_Balances how) {
    return "WITH months AS (" + rows +
           "), older AS (SELECT m.TSCD, m.MONTH, m.ZENZAN FROM months m JOIN main.M_TOKUISAKI t ON t.TSCD = m.TSCD "
           "WHERE trim(IFNULL(t.INITZANFLG, '')) = '' OR (trim(t.INITZANFLG) GLOB "
           "'[0-9][0-9][0-9][0-9][0-9][0-9]' AND m.MONTH < trim(t.INITZANFLG))), "
           // SQLite takes the bare ZENZAN from the row MIN picks.
           "earliest AS (SELECT TSCD, ZENZAN, MIN(MONTH) AS MONTH FROM older GROUP BY TSCD) "
           "SELECT e.TSCD, e.MONTH, e.ZENZAN, t.INITZANKYU FROM earliest e JOIN main.M_TOKUISAKI t ON t.TSCD = e.TSCD "
           "WHERE " +
           std::string(how == Older_Balances::Correct ? "t.INITZANKYU IS NOT e.ZENZAN" : "t.INITZANKYU IS NULL") +
           " ORDER BY e.TSCD";
}

struct Change {
    std::int64_t tscd;
    std::string month;
    std::int64_t taken;
    std::optional<std::int64_t> kept;
};

}  // namespace

int keep_older_opening_balances(Database& db, std::string_view archive, Older_Balances how) {
    const std::string rows = month_rows(db, archive);
    if (rows.empty()) return 0;
    std::vector<Change> changes;
    for (const platform::db::Row& r : db.query(taken_over_sql(rows, how)))
        changes.push_back({r.integer("TSCD"), r.text("MONTH"), r.integer("ZENZAN"), r.opt_integer("INITZANKYU")});
    for (const Change& c : changes) {
        db.execute("UPDATE main.M_TOKUISAKI SET INITZANKYU = ? WHERE TSCD = ?", {c.taken, c.tscd});
        platform::log::write(
            "schema", "customer " + std::to_string(c.tscd) + ": the opening balance the month rows of " + c.month +
                          " carry forward is kept as taken over by an older installation: " + std::to_string(c.taken) +
                          " (was " + (c.kept ? std::to_string(*c.kept) : std::string("none")) + ")");
    }
    return static_cast<int>(changes.size());
}

}  // namespace orvane::schema
