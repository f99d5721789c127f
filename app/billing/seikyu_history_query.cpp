#include "app/billing/seikyu_history_query.h"

#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"
#include "app/receivables/filter_conditions.h"

namespace orvane {

namespace {

// The dates shown as yy/mm/dd, which their columns are wide enough for;
// the row order is the table's own.
constexpr const char* kSelect =
    "SELECT SNO, replace(substr(SKDATE, 3, 8), '-', '/') AS SKDATE_TEXT, "
    "replace(substr(SMDATE, 3, 8), '-', '/') AS SMDATE_TEXT, TSCD, CNNAME, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL "
    "FROM T_SEIKYU";

bool typed(const std::string& text) { return !Is_Blank(Value(text)); }

// Year, month and day of a stored date as three independent conditions.
void add_date_parts(Filter_Conditions& c, const char* column, const std::string& year, const std::string& month,
                    const std::string& day) {
    const std::string col(column);
    if (typed(year)) c.add("CAST(substr(" + col + ", 1, 4) AS INTEGER) = ?", To_Long(Value(year)) + 2000);
    if (typed(month)) c.add("CAST(substr(" + col + ", 6, 2) AS INTEGER) = ?", Filter_Whole_Number(month));
    if (typed(day)) c.add("CAST(substr(" + col + ", 9, 2) AS INTEGER) = ?", Filter_Whole_Number(day));
}

}  // namespace

std::string Seikyu_History_Base_Sql() { return kSelect; }

List_Query Seikyu_History_Query(const Seikyu_History_Filters& f) {
    Filter_Conditions c;
    if (typed(f.Sno)) c.add("SNO = ?", Filter_Whole_Number(f.Sno));
    add_date_parts(c, "SKDATE", f.SkYear, f.SkMonth, f.SkDay);
    add_date_parts(c, "SMDATE", f.SmYear, f.SmMonth, f.SmDay);
    if (typed(f.Tskana)) c.add(Like_Condition("CNNAME"), Like_Contains(f.Tskana));
    if (typed(f.Tscd)) c.add("TSCD = ?", Filter_Whole_Number(f.Tscd));
    return {kSelect + c.where_clause(), c.params()};
}

}  // namespace orvane
