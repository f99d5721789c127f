#include "app/core/schema/opening_balance_takeover.h"

#include <optional>
#include <variant>

#include "platform/db/database.h"

namespace orvane::schema {

namespace {

using platform::db::Database;

// A note of a month, as a close writes it.
constexpr const char* Noted_Month = "'[0-9][0-9][0-9][0-9][0-9][0-9]'";

std::string noted(std::string_view customer) { return "trim(IFNULL(" + std::string(customer) + ".INITZANFLG, ''))"; }

// The first day of the month a note names, as month rows store it.
std::string noted_first_day(std::string_view customer) {
    const std::string flag = "trim(" + std::string(customer) + ".INITZANFLG)";
    return "substr(" + flag + ", 1, 4) || '-' || substr(" + flag + ", 5, 2) || '-01'";
}

// Each customer's earliest month row in one file (SQLite takes the bare
// ZENZAN from the row MIN picks; the file's index on TSCD serves the
// grouping).
std::string earliest_in(const std::string& table, const std::string& where = {}) {
    return "SELECT TSCD, ZENZAN, MIN(GTDATE) AS GTDATE FROM " + table + where + " GROUP BY TSCD";
}

// Each customer's earliest month row in both files. A pair of one moment
// may hold it in DATA.mdb (the older installation's last close was the
// customer's first), which then follows the archive's rows of the month
// before, or DATA.mdb holds the first month ever closed.
std::string earliest_rows(Database& db, std::string_view archive, Older_Rows which) {
    const std::string a(archive);
    const bool has_archive = db.has_table("T_URIKAKE", a);
    std::string rows;
    if (has_archive) rows = earliest_in(a + ".T_URIKAKE");
    if (db.has_table("T_URIKAKE", "main") && (has_archive || which == Older_Rows::All)) {
        const std::string backed = " WHERE EXISTS (SELECT 1 FROM " + a +
                                   ".T_URIKAKE b WHERE b.GTDATE >= date(substr(T_URIKAKE.GTDATE, 1, 7) || '-01', "
                                   "'-1 month') AND b.GTDATE < substr(T_URIKAKE.GTDATE, 1, 7) || '-01')";
        if (!rows.empty()) rows += " UNION ALL ";
        rows += earliest_in("main.T_URIKAKE", which == Older_Rows::Backed ? backed : std::string());
    }
    return rows;
}

}  // namespace

std::string opening_balance_taken_over_sql(std::string_view customer, std::string_view archive) {
    const std::string c(customer);
    return "(CASE WHEN " + noted(c) + " <> '' THEN 1 ELSE EXISTS (SELECT 1 FROM " + std::string(archive) +
           ".T_URIKAKE u WHERE u.TSCD = " + c + ".TSCD) OR EXISTS (SELECT 1 FROM main.T_URIKAKE u WHERE u.TSCD = " + c +
           ".TSCD) END)";
}

bool opening_balance_taken_over(Database& data_db, std::string_view archive, std::int64_t tscd) {
    const std::optional<platform::db::Value> taken = data_db.scalar(
        "SELECT " + opening_balance_taken_over_sql("t", archive) + " FROM main.M_TOKUISAKI t WHERE t.TSCD = ?", {tscd});
    const std::int64_t* yes = taken ? std::get_if<std::int64_t>(&*taken) : nullptr;
    return yes && *yes != 0;
}

std::string older_takeovers_sql(Database& db, std::string_view archive, Older_Rows which) {
    const std::string rows = earliest_rows(db, archive, which);
    if (rows.empty()) return {};
    // The rows of a customer of this program alone begin with its noted
    // month.
    return "SELECT e.TSCD, e.MONTH, e.ZENZAN FROM (SELECT TSCD, IFNULL(ZENZAN, 0) AS ZENZAN, "
           "replace(substr(MIN(GTDATE), 1, 7), '-', '') AS MONTH FROM (" +
           rows + ") GROUP BY TSCD) e JOIN main.M_TOKUISAKI t ON t.TSCD = e.TSCD WHERE " + noted("t") + " = '' OR (" +
           noted("t") + " GLOB " + Noted_Month + " AND e.MONTH < " + noted("t") + ")";
}

std::vector<Taken_Again> opening_balances_taken_again(Database& db, std::string_view archive) {
    if (!db.has_table("T_URIKAKE", archive) || !db.has_table("T_URIKAKE", "main")) return {};
    const std::string first = noted_first_day("t");
    std::string before, amount;
    for (const std::string& file : {std::string(archive), std::string("main")}) {
        const std::string rows = " FROM " + file + ".T_URIKAKE r WHERE r.TSCD = t.TSCD AND ";
        before += std::string(before.empty() ? "" : " OR ") + "EXISTS (SELECT 1" + rows + "r.GTDATE < " + first + ")";
        amount += "(SELECT r.ZENZAN" + rows + "substr(r.GTDATE, 1, 10) = " + first + "), ";
    }
    std::vector<Taken_Again> found;
    for (const platform::db::Row& r :
         db.query("SELECT TSCD, MONTH, AMOUNT FROM (SELECT t.TSCD, " + noted("t") + " AS MONTH, COALESCE(" + amount +
                  "0) AS AMOUNT FROM main.M_TOKUISAKI t WHERE t.INITZANKYU IS NOT NULL AND " + noted("t") + " GLOB " +
                  Noted_Month + " AND (" + before + ")) WHERE AMOUNT <> 0 ORDER BY MONTH, TSCD"))
        found.push_back({r.integer("TSCD"), r.text("MONTH"), r.integer("AMOUNT")});
    return found;
}

}  // namespace orvane::schema
