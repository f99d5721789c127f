/*
 * Builds the invoice-run list statement on W_SEIKYU, adding one bound condition for each non-blank
 * filter, in rowid order.
 */
#include "app/billing/seikyu_list_query.h"

#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"
#include "app/receivables/filter_conditions.h"

namespace orvane {

List_Query Seikyu_List_Query(const Seikyu_Filters& f) {
    Filter_Conditions c;
    if (!Is_Blank(Value(f.Tscd))) c.add("W_SEIKYU.TSCD = ?", Filter_Whole_Number(f.Tscd));
    if (!Is_Blank(Value(f.Tsname))) c.add(Like_Condition("W_SEIKYU.TSNAME"), Like_Contains(f.Tsname));
    return {"SELECT * FROM W_SEIKYU" + c.where_clause() + " ORDER BY W_SEIKYU.rowid", c.params()};
}

}  // namespace orvane
