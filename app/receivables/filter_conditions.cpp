/*
 * Builds the WHERE or AND tail of a list statement from conditions, each wrapped in parentheses,
 * and keeps their bound values in the same order. It also turns typed number text into a
 * whole-number parameter or Null.
 */
#include "app/receivables/filter_conditions.h"

#include <cmath>
#include <optional>

#include "app/core/screens/in_numeric.h"

namespace orvane {
namespace db = platform::db;

void Filter_Conditions::add(std::string condition) { sql_.push_back("(" + condition + ")"); }

// The value is pushed in the same order as its condition, so the "?" marks of the clause line up
// with params().
void Filter_Conditions::add(std::string condition, db::Value param) {
    add(std::move(condition));
    params_.push_back(std::move(param));
}

std::string Filter_Conditions::and_clause() const {
    std::string out;
    for (const std::string& c : sql_) out += " AND " + c;
    return out;
}

std::string Filter_Conditions::where_clause() const {
    if (sql_.empty()) return {};
    // The first four characters of and_clause are dropped, which is the leading " AND": " AND (a)"
    // becomes " (a)", giving " WHERE (a)".
    return " WHERE" + and_clause().substr(4);
}

db::Value Filter_Whole_Number(std::string_view text) {
    const std::optional<double> v = Numeric_Text_Value(text);
    // A fraction such as 2.5 fails the floor test and binds Null. Magnitudes above 9.0e15 also
    // give Null, which keeps the cast to int64 in range.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9.0e15) return db::Null{};
    return static_cast<std::int64_t>(*v);
}

}  // namespace orvane
