/*
 * Builds the SQL and parameters for the month-end balance list. The filter clause from the
 * screen's filters is appended to a row query over the live or archived T_URIKAKE joined to
 * customer names. A totals query then wraps that row query, and a separate query lists the
 * archived months.
 */
#include "app/receivables/urikake_list_query.h"

#include "app/core/data/attached_archive.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"
#include "app/receivables/filter_conditions.h"
#include "app/receivables/month_dates.h"

namespace orvane {

List_Query Urikake_List_Where(const Urikake_List_Filters& f) {
    Filter_Conditions c;
    if (!Is_Blank(Value(f.Tscd))) c.add("T_URIKAKE.TSCD = ?", Filter_Whole_Number(f.Tscd));
    if (!Is_Blank(Value(f.Name))) c.add(Like_Condition("M_TOKUISAKI.TSNAME"), Like_Contains(f.Name));
    return {c.and_clause(), c.params()};
}

List_Query Urikake_List_Query(const Date& month, bool current, const List_Query& where) {
    const std::string file = current ? std::string("main") : std::string(Attached_Archive::Schema);
    List_Query q;
    q.sql = "SELECT T_URIKAKE.*, M_TOKUISAKI.TSNAME FROM " + file +
            ".T_URIKAKE AS T_URIKAKE LEFT JOIN main.M_TOKUISAKI ON T_URIKAKE.TSCD = M_TOKUISAKI.TSCD WHERE 1=1";
    // Only the archive holds several months; the live file is read whole. Month 2009-03-15 gives
    // the range from the first of March up to the first of April.
    if (!current) {
        // The month's days, so that a date stored with a time counts too.
        q.sql += " AND T_URIKAKE.GTDATE >= ? AND T_URIKAKE.GTDATE < ?";
        q.params = {Date_Sql(First_Of_Month(month)), Date_Sql(Add_Months(First_Of_Month(month), 1))};
    }
    q.sql += where.sql + " ORDER BY T_URIKAKE.TSCD";
    // The filter's parameters come after the month range's, matching the order of their
    // placeholders in the SQL.
    q.params.insert(q.params.end(), where.params.begin(), where.params.end());
    return q;
}

List_Query Urikake_List_Totals(const List_Query& rows) {
    return {"SELECT SUM(ZENZAN), SUM(NYUKIN), SUM(URIAGE), SUM(TAX), SUM(TOZAN), SUM(MISEIKYU) FROM (" + rows.sql + ")",
            rows.params};
}

std::string Urikake_Archived_Months_Sql() {
    // Grouping on the first ten characters lists a month once even when its dates carry a time.
    return "SELECT substr(GTDATE, 1, 10) AS GTDATE FROM T_URIKAKE WHERE GTDATE IS NOT NULL "
           "GROUP BY substr(GTDATE, 1, 10) ORDER BY 1 DESC";
}

}  // namespace orvane
