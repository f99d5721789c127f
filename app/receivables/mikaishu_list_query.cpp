/*
 * Builds the list statement over W_MIKAISHU from the three typed filters, and decides from the
 * collection date whether a row is yellow.
 */
#include "app/receivables/mikaishu_list_query.h"

#include <chrono>

#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"
#include "app/receivables/filter_conditions.h"
#include "app/receivables/month_dates.h"

namespace orvane {

List_Query Mikaishu_List_Query(const Mikaishu_List_Filters& f, bool by_customer) {
    Filter_Conditions c;
    // Text that is not a whole number binds Null, so TSCD = Null matches no row.
    if (!Is_Blank(Value(f.Tscd))) c.add("TSCD = ?", Filter_Whole_Number(f.Tscd));
    if (!Is_Blank(Value(f.Tsname)))
        c.add(Like_Condition("TSNAME"), Like_Contains(Value_Text(Null_Conv(Value(f.Tsname), std::string()))));
    if (!Is_Blank(Value(f.Sno))) c.add("SNO = ?", Filter_Whole_Number(f.Sno));
    List_Query q;
    // replace shows a stored "2024-05-10" as "2024/05/10".
    q.sql =
        "SELECT TSCD, TSNAME, replace(SKDATE, '-', '/') AS SKDATE, SNO, SKIN, SKHOHONM, SKSITE, "
        "replace(KYDATE, '-', '/') AS KYDATE, MKIN FROM W_MIKAISHU" +
        c.where_clause();
    if (by_customer) q.sql += " ORDER BY TSCD, W_MIKAISHU.SKDATE";
    q.params = c.params();
    return q;
}

// Example: KYDATE 2024-01-31 plus one month is 2024-02-29, so the row turns yellow from
// 2024-03-01.
bool Mikaishu_Row_Yellow(const Date& kydate, const Date& today) { return Add_Months(kydate, 1) < today; }

bool KaishuYotei_Row_Yellow(const Date& kydate, const Date& today) {
    // With today 2024-05-10, KYDATE 2024-05-16 is yellow and 2024-05-17 stays white.
    return std::chrono::sys_days(kydate) < std::chrono::sys_days(today) + std::chrono::days(7);
}

}  // namespace orvane
