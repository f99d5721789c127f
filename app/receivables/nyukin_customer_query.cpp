/*
 * Builds the SQL and bound parameters for the payment-entry customer list. Every query starts from
 * the same select of customers with KSHOHO = 1, and the base SQL is that select without
 * conditions. Each filter that was typed adds one condition and its value through
 * Filter_Conditions, and the customer code always comes last in the ORDER BY.
 */
#include "app/receivables/nyukin_customer_query.h"

#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"
#include "app/receivables/filter_conditions.h"

namespace orvane {

namespace {

// The latest invoice date shown as yyyy/mm/dd.
constexpr const char* kSelect =
    "SELECT M_TOKUISAKI.*, replace(substr(M_TOKUISAKI.SMDATE, 1, 10), '-', '/') AS SMDATE_TEXT "
    "FROM M_TOKUISAKI WHERE M_TOKUISAKI.KSHOHO = 1";
constexpr const char* kOrder = " ORDER BY M_TOKUISAKI.TSCD";

}  // namespace

std::string Nyukin_Customer_Base_Sql() { return std::string(kSelect) + kOrder; }

List_Query Nyukin_Customer_Query(const Nyukin_Customer_Filters& f) {
    Filter_Conditions c;
    // A filter counts only when its text is not blank, so a field of spaces adds no condition.
    auto typed = [](const std::string& text) { return !Is_Blank(Value(text)); };
    if (typed(f.Tscd)) c.add("M_TOKUISAKI.TSCD = ?", Filter_Whole_Number(f.Tscd));
    if (typed(f.Tsname)) c.add(Like_Condition("M_TOKUISAKI.TSNAME"), Like_Contains(Trim_Text(f.Tsname)));
    if (typed(f.Addr)) c.add(Like_Condition("M_TOKUISAKI.TSADDR"), Like_Contains(Trim_Text(f.Addr)));
    if (typed(f.Koza)) c.add(Like_Condition("M_TOKUISAKI.KOZA"), Like_Contains(Trim_Text(f.Koza)));
    if (typed(f.Tel1)) c.add("M_TOKUISAKI.TSTEL1 = ?", Trim_Text(f.Tel1));
    if (typed(f.Tel2)) c.add("M_TOKUISAKI.TSTEL2 = ?", Trim_Text(f.Tel2));
    if (typed(f.Tel3)) c.add("M_TOKUISAKI.TSTEL3 = ?", Trim_Text(f.Tel3));
    // Any other Kin value, such as Filter_All, adds no balance condition.
    if (f.Kin == Zan_Remaining) c.add("M_TOKUISAKI.ZAN <> 0");
    if (f.Kin == Zan_Settled) c.add("M_TOKUISAKI.ZAN = 0");
    // and_clause is used because kSelect already ends in a WHERE, and kOrder has to follow the
    // conditions.
    return {std::string(kSelect) + c.and_clause() + kOrder, c.params()};
}

}  // namespace orvane
