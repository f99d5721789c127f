/*
 * Builds the parameterised statement of the delivery-destination list. Filters are taken in a
 * fixed order; each one that is not blank adds its condition, joined first by WHERE and then by
 * AND, and pushes its parameter at the same moment. The placeholders and parameters therefore
 * always match in number and order.
 */
#include "app/masters/todoke_list_query.h"

#include <cmath>
#include <optional>

#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"

namespace orvane {

namespace db = platform::db;

namespace {

constexpr const char* kBaseSql = "SELECT * FROM M_TODOKE";

// The typed code as the number it stands for; Null (equal to nothing) when
// it is no whole number.
db::Value code_value(const std::string& text) {
    // The code is compared as a number, so "007" gives 7.0 and then 7. "7.5" or text that is no
    // number gives Null, and TDCD = NULL matches no row.
    const std::optional<double> v = Numeric_Text_Value(text);
    // Above 9.0e15 the value is refused. Below that bound every whole double is exact, and the
    // cast to int64 is defined.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9.0e15) return db::Null{};
    return static_cast<std::int64_t>(*v);
}

}  // namespace

std::string Todoke_List_Base_Sql() { return kBaseSql; }

List_Query Todoke_List_Query(const Todoke_List_Filters& f) {
    List_Query q{kBaseSql, {}};
    auto add = [&q](const std::string& condition, db::Value param) {
        q.sql += q.params.empty() ? " WHERE " : " AND ";
        q.sql += condition;
        q.params.push_back(std::move(param));
    };
    // A filter Is_Blank calls blank adds no condition at all.
    auto typed = [](const std::string& text) { return !Is_Blank(Value(text)); };

    if (typed(f.Tdcd)) add("TDCD = ?", code_value(f.Tdcd));
    if (typed(f.Tdname)) add(Like_Condition("TDNAME"), Like_Contains(f.Tdname));
    if (typed(f.Tdaddr)) add(Like_Condition("TDADDR"), Like_Contains(f.Tdaddr));
    if (typed(f.Tdtel1)) add("TDTEL1 = ?", f.Tdtel1);
    if (typed(f.Tdtel2)) add("TDTEL2 = ?", f.Tdtel2);
    if (typed(f.Tdtel3)) add("TDTEL3 = ?", f.Tdtel3);
    if (typed(f.Biko)) add(Like_Condition("TDBIKO"), Like_Contains(f.Biko));
    return q;
}

}  // namespace orvane
