/*
 * Moves cash-sale slip headers and their lines between the main schema and the attached archive
 * with SQL on one connection. Each move is a Move: source and target schema, a header condition
 * with one placeholder, and its bound value. Every move first looks in the target for any header
 * number or header-and-line pair it already holds and throws before writing; then it copies lines,
 * copies headers, and deletes lines and headers from the source. The archive direction writes its
 * T_TUKISIME record before moving, and the return direction reads that record to choose its slips
 * and clears it only after the move.
 */
#include "app/receivables/cash_slip_move.h"

#include <chrono>

#include "app/core/data/attached_archive.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/values/date_routines.h"
#include "app/receivables/urikake_close.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;
namespace tables = schema::tables;

namespace {

constexpr const char* kMain = "main";
const std::string kRecord = "main.T_TUKISIME";

// "a.DNO, a.EDA, ..." in the order of the table's definition.
std::string columns_of(const schema::Table& table, std::string_view alias = {}) {
    // Quoted column names joined by ", ", each prefixed by the alias when one is given; a table
    // with no columns gives an empty string.
    std::string out;
    for (const schema::Column& c : table.columns) {
        if (!out.empty()) out += ", ";
        if (!alias.empty()) out += std::string(alias) + ".";
        out += schema::quoted(c.name);
    }
    return out;
}

// The slips that move, as a condition on the header "u" of `from`.
struct Move {
    std::string from;
    std::string to;
    std::string when;  // "u.HTDATE < ?" and the like
    // Bound to the single placeholder of `when`; a statement that names `when` twice passes it
    // twice.
    db::Value bound;
};

std::string cash_headers(const Move& m) {
    return "SELECT u.DNO FROM " + m.from + ".T_URIAGE u WHERE u.KSHOHO = 0 AND " + m.when;
}

// A slip or a line of a moving slip that the other file already holds.
void refuse_conflicts(db::Database& live, const Move& m) {
    // One row from either arm is enough, hence LIMIT 1 over the UNION ALL. `when` appears once in
    // each arm, so the bound value is passed twice. Lines are matched by DNO and EDA, so a line
    // counts as a conflict even when its header is not in the target.
    const std::optional<db::Value> header = live.scalar(
        cash_headers(m) + " AND u.DNO IN (SELECT DNO FROM " + m.to +
            ".T_URIAGE) "
            "UNION ALL SELECT s.DNO FROM " +
            m.from + ".T_URIAGES s JOIN " + m.from + ".T_URIAGE u ON u.DNO = s.DNO WHERE u.KSHOHO = 0 AND " + m.when +
            " AND EXISTS (SELECT 1 FROM " + m.to + ".T_URIAGES t WHERE t.DNO = s.DNO AND t.EDA = s.EDA) LIMIT 1",
        {m.bound, m.bound});
    if (!header) return;
    // The first column of the found row is a slip number; a value of another type is printed as
    // "?" instead.
    const auto* dno = std::get_if<std::int64_t>(&*header);
    const std::string number = dno ? std::to_string(*dno) : std::string("?");
    // The message names the file that already holds the slip, the target: DATA.mdb when the move
    // goes into main.
    const std::string where = m.to == kMain ? "DATA.mdb" : "OldDATA.mdb";
    throw Urikake_Refusal("伝票番号 " + number + " の現金売上伝票が " + where +
                          " にもあるため、伝票を移せません。処理を中止しました。");
}

void move_cash_slips(db::Database& live, const Move& m) {
    // Checked before any insert, so a refusal comes before this move writes anything.
    refuse_conflicts(live, m);
    const std::string lines = columns_of(tables::T_URIAGES);
    const std::string headers = columns_of(tables::T_URIAGE);
    // Lines are chosen through their header, so they go first.
    live.execute("INSERT INTO " + m.to + ".T_URIAGES (" + lines + ") SELECT " + columns_of(tables::T_URIAGES, "s") +
                     " FROM " + m.from + ".T_URIAGES s JOIN " + m.from +
                     ".T_URIAGE u ON u.DNO = s.DNO WHERE u.KSHOHO = 0 AND " + m.when,
                 {m.bound});
    live.execute("INSERT INTO " + m.to + ".T_URIAGE (" + headers + ") SELECT " + columns_of(tables::T_URIAGE, "u") +
                     " FROM " + m.from + ".T_URIAGE u WHERE u.KSHOHO = 0 AND " + m.when,
                 {m.bound});
    // Lines are deleted before headers because both deletes find their slips through cash_headers
    // on the source's T_URIAGE; with the headers gone first, no line would match.
    live.execute("DELETE FROM " + m.from + ".T_URIAGES WHERE DNO IN (" + cash_headers(m) + ")", {m.bound});
    live.execute("DELETE FROM " + m.from + ".T_URIAGE WHERE DNO IN (" + cash_headers(m) + ")", {m.bound});
}

// The day after `day`: a delivery date stored with a time of day counts to
// its day when it is compared with the start of the next.
std::string day_after(const Date& day) { return Date_Sql(Date{std::chrono::sys_days(day) + std::chrono::days(1)}); }

}  // namespace

void Cash_Slips_To_Archive(db::Database& live, const Date& month, const Date& last_day) {
    // HTDATE is compared with < against the day after `last_day`, so a slip of the last day
    // stamped with any time of day still moves.
    const Move m{kMain, Attached_Archive::Schema, "u.HTDATE < ?", day_after(last_day)};
    const std::string closed = Date_Sql(month);
    live.execute("DELETE FROM " + kRecord + " WHERE GTDATE >= ?", {closed});
    // The row with DNO 0 marks that the month has a record even when no slip moves; the cancel
    // looks for exactly this row.
    live.execute("INSERT INTO " + kRecord + " (GTDATE, DNO) VALUES (?, 0)", {closed});
    // Written before the move, because afterwards the slips no longer match cash_headers on main.
    live.execute("INSERT INTO " + kRecord + " (GTDATE, DNO) SELECT ?, DNO FROM (" + cash_headers(m) + ")",
                 {closed, m.bound});
    move_cash_slips(live, m);
}

void Cash_Slips_From_Archive(db::Database& live, const Date& month, const Date& last_day) {
    const std::string closed = Date_Sql(month);
    const bool recorded =
        live.scalar("SELECT 1 FROM " + kRecord + " WHERE GTDATE = ? AND DNO = 0", {closed}).has_value();
    if (recorded)
        move_cash_slips(live, {Attached_Archive::Schema, kMain,
                               "u.DNO IN (SELECT DNO FROM " + kRecord + " WHERE GTDATE = ? AND DNO <> 0)", closed});
    else
        move_cash_slips(live, {Attached_Archive::Schema, kMain, "u.HTDATE >= ?", day_after(last_day)});
    // Removed only after the move, since the recorded branch's condition reads these rows.
    live.execute("DELETE FROM " + kRecord + " WHERE GTDATE = ?", {closed});
}

}  // namespace orvane
