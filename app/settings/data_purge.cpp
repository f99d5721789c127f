/*
 * Deletes master rows and slips that no recent slip uses, over the live schema and the attached
 * archive schema, in one transaction. Data_Purge_Run attaches the archive, begins the transaction,
 * creates the temporary code table and hands each order to purge. purge turns the order's month
 * count into a date bound and dispatches on its kind. The master purges first fill
 * temp.Purge_Codes through gather_codes, then clear or delete the rows that refer to those codes
 * in both schemas, and delete the master rows last. The close record is adjusted, and the
 * temporary table dropped, before the single commit.
 */
#include "app/settings/data_purge.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/core/data/attached_archive.h"
#include "app/core/data/close_record.h"
#include "app/core/data/database_paths.h"
#include "app/core/values/date_routines.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Schema prefixes put in front of table names, so one statement text serves either file; Old is
// the schema the archive is attached under.
const std::string Live = "main.";
const std::string Old = std::string(Attached_Archive::Schema) + ".";

// The codes of the master rows one purge removes, gathered once so that
// each statement after it reads them from an indexed list. A temporary
// table of this connection, made and dropped inside the run's transaction.
const std::string Codes = "(SELECT CODE FROM temp.Purge_Codes)";

// Empties the table before each fill, so codes gathered for an earlier order of the same run never
// reach this one; `params` binds the ? placeholders inside `select`.
void gather_codes(db::Database& d, const std::string& select, const db::Params params) {
    d.execute("DELETE FROM temp.Purge_Codes");
    d.execute("INSERT INTO temp.Purge_Codes (CODE) " + select, params);
}

// Codes of `column` on slips of both files dated on or after the bound,
// as a condition on the master's code column.
std::string unused_on_recent_slips(const std::string& code, const std::string& column) {
    // Code 0 is excluded first. For ("TDCD", "TDCD") the result is "TDCD <> 0 AND TDCD NOT IN
    // (SELECT TDCD FROM main.T_URIAGE WHERE HTDATE >= ? AND TDCD IS NOT NULL) AND ..." with the
    // same clause for the archive, so it holds two ? to bind. The IS NOT NULL matters: a single
    // NULL in a NOT IN list makes the test match no row at all.
    std::string condition = code + " <> 0";
    for (const std::string& schema : {Live, Old})
        condition += " AND " + code + " NOT IN (SELECT " + column + " FROM " + schema +
                     "T_URIAGE WHERE HTDATE >= ? AND " + column + " IS NOT NULL)";
    return condition;
}

void purge_todoke(db::Database& d, const std::string& bound) {
    // The bound is given twice, once for the ? of each schema's subquery.
    gather_codes(d, "SELECT TDCD FROM main.M_TODOKE WHERE " + unused_on_recent_slips("TDCD", "TDCD"), {bound, bound});
    for (const std::string& schema : {Live, Old})
        d.execute("UPDATE " + schema + "T_URIAGE SET TDCD = 0 WHERE TDCD IN " + Codes);
    d.execute("UPDATE main.T_TEIKI SET TDCD = 0 WHERE TDCD IN " + Codes);
    // The master rows go last: every statement before this one reads the gathered codes, and the
    // slips and standing orders no longer refer to them.
    d.execute("DELETE FROM main.M_TODOKE WHERE TDCD IN " + Codes);
}

void purge_genkin_tokuisaki(db::Database& d, const std::string& bound) {
    // The master's code is TSCD, but slips name the customer in CNCD, so use is checked on that
    // column.
    gather_codes(d, "SELECT TSCD FROM main.M_TOKUISAKI WHERE KSHOHO = 0 AND " + unused_on_recent_slips("TSCD", "CNCD"),
                 {bound, bound});
    for (const std::string& schema : {Live, Old})
        d.execute("UPDATE " + schema + "T_URIAGE SET CNCD = 0 WHERE CNCD IN " + Codes);
    d.execute("UPDATE main.T_TEIKI SET CNCD = 0 WHERE CNCD IN " + Codes);
    d.execute("DELETE FROM main.M_TOKUISAKI WHERE TSCD IN " + Codes);
}

void purge_kake_tokuisaki(db::Database& d, const std::string& bound) {
    // Only credit customers whose ZAN is exactly 0 are gathered; any other balance keeps the
    // customer.
    gather_codes(
        d,
        "SELECT TSCD FROM main.M_TOKUISAKI WHERE KSHOHO = 1 AND ZAN = 0 AND " + unused_on_recent_slips("TSCD", "CNCD"),
        {bound, bound});
    for (const std::string& schema : {Live, Old}) {
        // The lines are found through their slips, so they go first.
        d.execute("DELETE FROM " + schema + "T_URIAGES WHERE DNO IN (SELECT DNO FROM " + schema +
                  "T_URIAGE WHERE CNCD IN " + Codes + ")");
        d.execute("DELETE FROM " + schema + "T_URIAGE WHERE CNCD IN " + Codes);
        // T_TEIKI is cleared only on the live pass, since only main's table is touched.
        if (schema == Live) d.execute("DELETE FROM main.T_TEIKI WHERE CNCD IN " + Codes);
        // These three tables name the customer by TSCD rather than CNCD.
        for (const char* table : {"T_NYUKIN", "T_SEIKYU", "T_URIKAKE"})
            d.execute("DELETE FROM " + schema + table + " WHERE TSCD IN " + Codes);
    }
    // Deleted after both passes, so the archive pass can still find the codes.
    d.execute("DELETE FROM main.M_TOKUISAKI WHERE TSCD IN " + Codes);
}

void purge_genkin_uriage(db::Database& d, const std::string& bound) {
    // No master is involved, so nothing is gathered. A slip whose HTDATE is NULL fails "HTDATE <
    // ?" and stays.
    for (const std::string& schema : {Live, Old}) {
        d.execute("DELETE FROM " + schema + "T_URIAGES WHERE DNO IN (SELECT DNO FROM " + schema +
                      "T_URIAGE WHERE KSHOHO = 0 AND HTDATE < ?)",
                  {bound});
        d.execute("DELETE FROM " + schema + "T_URIAGE WHERE KSHOHO = 0 AND HTDATE < ?", {bound});
    }
}

void purge(db::Database& d, const Purge_Order& order) {
    // Checked before the bound is computed, so a zero or negative count never reaches Purge_Bound.
    if (order.months < 1) throw std::invalid_argument("a purge needs a month count of 1 or more");
    // One bound per order, as SQL date text. Orders with different month counts in one run
    // therefore compare against different dates.
    const std::string bound = Date_Sql(Purge_Bound(Today(), order.months));
    switch (order.kind) {
    case Purge_Kind::Todoke: return purge_todoke(d, bound);
    case Purge_Kind::Genkin_Tokuisaki: return purge_genkin_tokuisaki(d, bound);
    case Purge_Kind::Kake_Tokuisaki: return purge_kake_tokuisaki(d, bound);
    case Purge_Kind::Genkin_Uriage: return purge_genkin_uriage(d, bound);
    }
    // Reached only when `kind` holds a value outside the four enumerators.
    throw std::invalid_argument("no such purge");
}

}  // namespace

// Subtracting months from a year_month crosses year ends: month 1 less 2 months is month 11 of the
// year before. The day is clamped to that month's last day, so day 31 of month 5 less 3 months
// becomes day 28 or 29 of month 2.
Date Purge_Bound(const Date& today, std::int64_t months) {
    const std::chrono::year_month month =
        std::chrono::year_month(today.year(), today.month()) - std::chrono::months(months);
    const std::chrono::day last = (month / std::chrono::last).day();
    return Date(month.year(), month.month(), std::min(today.day(), last));
}

void Data_Purge_Run(const std::vector<Purge_Order>& orders) {
    db::Database& live = Data_Db();
    // The archive stays attached for as long as `archive` lives, which spans the whole transaction
    // below.
    Attached_Archive archive(live);
    // One transaction covers every order. An exception from any step skips the commit at the end.
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    // The primary key gives the "IN (SELECT CODE ...)" lookups an index. Created once per run and
    // refilled by gather_codes for each order.
    live.execute("CREATE TEMP TABLE Purge_Codes (CODE INTEGER PRIMARY KEY)");
    // Orders run in the given sequence, and each one sees what the orders before it deleted.
    for (const Purge_Order& order : orders) purge(live, order);
    // A close's cancel cannot give back an archived slip deleted here.
    Close_Record_Keep_Archived(live);
    live.execute("DROP TABLE temp.Purge_Codes");
    tx.commit();
}

}  // namespace orvane
