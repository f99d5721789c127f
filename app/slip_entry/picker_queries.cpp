/*
 * Builds the SQL and bound parameters for the orderer and destination pickers. A fixed SELECT
 * gains one parenthesised condition for each filter that was filled in. Codes compare as numbers,
 * names, addresses and notes through LIKE contains-patterns, and telephone parts by exact text.
 * The orderer's collection-method and closing drop-downs compare against the joined names.
 */
#include "app/slip_entry/picker_queries.h"

#include <cmath>
#include <optional>

#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"

namespace orvane {
namespace db = platform::db;

namespace {

constexpr const char* Tokuisaki_Sql =
    "SELECT M_TOKUISAKI.*, M_KSHOHO.KSHOHONM, M_SIME.BIKO "
    "FROM M_TOKUISAKI "
    "LEFT JOIN M_KSHOHO ON M_TOKUISAKI.KSHOHO = M_KSHOHO.KSHOHO "
    "LEFT JOIN M_SIME ON M_TOKUISAKI.SIME = M_SIME.SIME";

constexpr const char* Todoke_Sql = "SELECT * FROM M_TODOKE";

// The first condition opens WHERE and each later one adds AND. Each add appends exactly one
// parameter, so every condition must hold exactly one placeholder to keep them in step.
class Conditions {
public:
    explicit Conditions(std::string base) : sql_(std::move(base)) {}
    void add(const std::string& condition, db::Value param) {
        sql_ += first_ ? " WHERE (" : " AND (";
        sql_ += condition + ")";
        first_ = false;
        params_.push_back(std::move(param));
    }
    List_Query query() const { return {sql_, params_}; }

private:
    std::string sql_;
    bool first_ = true;
    std::vector<db::Value> params_;
};

bool typed(const std::string& text) { return !Is_Blank(Value(text)); }
// A drop-down left at Filter_All adds no condition.
bool chosen(const std::string& text) { return text != Filter_All; }

// The typed code as the number it stands for; Null (equal to nothing) when
// it is no whole number, as a lone minus sign or "1,2" would be.
db::Value code_value(const std::string& text) {
    const std::optional<double> v = Numeric_Text_Value(Trim_Text(text));
    // A fraction such as "12.5", or a magnitude past 9e15 where a double no longer holds every
    // whole number, gives Null. "= Null" matches no row, so the picker shows an empty list rather
    // than every row.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9.0e15) return db::Null{};
    return static_cast<std::int64_t>(*v);
}

}  // namespace

std::string Tokuisaki_Picker_Base_Sql() { return Tokuisaki_Sql; }

List_Query Tokuisaki_Picker_Query(const Tokuisaki_Picker_Filters& f) {
    Conditions c(Tokuisaki_Sql);
    if (typed(f.Tscd)) c.add("M_TOKUISAKI.TSCD = ?", code_value(f.Tscd));
    if (typed(f.Tsname)) c.add(Like_Condition("M_TOKUISAKI.TSNAME"), Like_Contains(f.Tsname));
    if (typed(f.Tsaddr)) c.add(Like_Condition("M_TOKUISAKI.TSADDR"), Like_Contains(f.Tsaddr));
    // Telephone parts are compared as typed, untrimmed and exactly.
    if (typed(f.Tstel1)) c.add("M_TOKUISAKI.TSTEL1 = ?", f.Tstel1);
    if (typed(f.Tstel2)) c.add("M_TOKUISAKI.TSTEL2 = ?", f.Tstel2);
    if (typed(f.Tstel3)) c.add("M_TOKUISAKI.TSTEL3 = ?", f.Tstel3);
    if (chosen(f.Kshoho)) c.add("M_KSHOHO.KSHOHONM = ?", f.Kshoho);
    if (chosen(f.Sime)) c.add("M_SIME.BIKO = ?", f.Sime);
    return c.query();
}

std::string Todoke_Picker_Base_Sql() { return Todoke_Sql; }

List_Query Todoke_Picker_Query(const Todoke_Picker_Filters& f) {
    Conditions c(Todoke_Sql);
    if (typed(f.Tdcd)) c.add("TDCD = ?", code_value(f.Tdcd));
    if (typed(f.Tdname)) c.add(Like_Condition("TDNAME"), Like_Contains(f.Tdname));
    if (typed(f.Tdaddr)) c.add(Like_Condition("TDADDR"), Like_Contains(f.Tdaddr));
    if (typed(f.Tdtel1)) c.add("TDTEL1 = ?", f.Tdtel1);
    if (typed(f.Tdtel2)) c.add("TDTEL2 = ?", f.Tdtel2);
    if (typed(f.Tdtel3)) c.add("TDTEL3 = ?", f.Tdtel3);
    if (typed(f.Biko)) c.add(Like_Condition("TDBIKO"), Like_Contains(f.Biko));
    return c.query();
}

}  // namespace orvane
