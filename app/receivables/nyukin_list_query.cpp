/*
 * Builds the payment list SQL in three layers: the current and/or archived T_NYUKIN rows with
 * TOTAL, RD and SRC, wrapped as P and left-joined to the customer and method masters. The filters
 * go into a WHERE on that outer select, so they can test both P's columns and the joined names.
 * Rows are ordered newest date first, then by number.
 */
#include "app/receivables/nyukin_list_query.h"

#include "app/core/data/attached_archive.h"
#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"
#include "app/receivables/filter_conditions.h"

namespace orvane {

namespace {

// The trailing ", " lets each part append its own RD and SRC. Both parts must yield the same
// columns in the same order for UNION ALL.
constexpr const char* kColumns =
    "SELECT NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO, IFNULL(KIN, 0) + IFNULL(NEBIKI, 0) AS TOTAL, ";

// A payment of the last closed month or before has been counted by the
// month's balance rows.
std::string current_part() {
    // Compares the yyyy-mm prefixes as text, so a payment dated in the closed month itself gets RD
    // 1 and one in the next month gets 0. With no GTDATE stored, the subquery is NULL and the CASE
    // gives 0.
    return std::string(kColumns) +
           "CASE WHEN substr(NYDATE, 1, 7) <= (SELECT substr(MAX(GTDATE), 1, 7) FROM main.M_SYSTEM) "
           "THEN 1 ELSE 0 END AS RD, 0 AS SRC FROM main.T_NYUKIN";
}

std::string archive_part() {
    return std::string(kColumns) + "1 AS RD, 1 AS SRC FROM " + Attached_Archive::Schema + ".T_NYUKIN";
}

std::string source_of(Nyukin_List_Rows rows) {
    switch (rows) {
    case Nyukin_List_Rows::Current: return current_part();
    case Nyukin_List_Rows::Archive: return archive_part();
    case Nyukin_List_Rows::All: return current_part() + " UNION ALL " + archive_part();
    }
    // Reached only for a value outside the three enumerators.
    return current_part();
}

std::string select_of(Nyukin_List_Rows rows) {
    // The date as yy/mm/dd, which the column is wide enough for.
    return "SELECT P.*, replace(substr(P.NYDATE, 3, 8), '-', '/') AS NYDATE_TEXT, M_TOKUISAKI.TSNAME, "
           "M_TOKUISAKI.KOZA, M_NYHOHO.NYHOHONM FROM (" +
           source_of(rows) +
           ") AS P LEFT JOIN main.M_TOKUISAKI ON P.TSCD = M_TOKUISAKI.TSCD "
           "LEFT JOIN main.M_NYHOHO ON P.NYHOHO = M_NYHOHO.NYHOHO";
}

// NNO breaks ties between payments of the same date.
constexpr const char* kOrder = " ORDER BY P.NYDATE DESC, P.NNO";

}  // namespace

std::string Nyukin_List_Base_Sql() { return select_of(Nyukin_List_Rows::Current) + kOrder; }

List_Query Nyukin_List_Query(const Nyukin_List_Filters& f) {
    Filter_Conditions c;
    auto typed = [](const std::string& text) { return !Is_Blank(Value(text)); };
    // The two-digit year has 2000 added before it is compared with the first four characters of
    // NYDATE, so a typed 7 matches 2007.
    if (typed(f.Year)) c.add("CAST(substr(P.NYDATE, 1, 4) AS INTEGER) = ?", To_Long(Value(f.Year)) + 2000);
    if (typed(f.Month)) c.add("CAST(substr(P.NYDATE, 6, 2) AS INTEGER) = ?", To_Long(Value(f.Month)));
    if (typed(f.Day)) c.add("CAST(substr(P.NYDATE, 9, 2) AS INTEGER) = ?", To_Long(Value(f.Day)));
    if (typed(f.Tscd)) c.add("P.TSCD = ?", Filter_Whole_Number(f.Tscd));
    if (typed(f.Tsname)) c.add(Like_Condition("M_TOKUISAKI.TSNAME"), Like_Contains(f.Tsname));
    if (typed(f.Koza)) c.add(Like_Condition("M_TOKUISAKI.KOZA"), Like_Contains(f.Koza));
    // The method is matched by its name in M_NYHOHO, not by its code.
    if (f.Nyhoho != Filter_All) c.add("M_NYHOHO.NYHOHONM = ?", f.Nyhoho);
    if (typed(f.Kin)) c.add("P.TOTAL = ?", To_Currency(Value(f.Kin)));
    // where_clause is used because select_of has no WHERE of its own.
    return {select_of(f.Rows) + c.where_clause() + kOrder, c.params()};
}

}  // namespace orvane
