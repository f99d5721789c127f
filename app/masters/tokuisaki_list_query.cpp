/*
 * Builds the customer list statement from the screen's filters. A Conditions object appends each
 * active filter as a parenthesised clause, joined by AND after a single WHERE, and collects its
 * bound value in the same order. kBaseSql is then paired with them into a List_Query.
 */
#include "app/masters/tokuisaki_list_query.h"

#include <cmath>
#include <optional>

#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"

namespace orvane {
namespace db = platform::db;

namespace {

// Every customer is listed once, also when one of its codes has no row in
// its code master.
constexpr const char* kBaseSql =
    "SELECT M_TOKUISAKI.*, M_KSHOHO.KSHOHONM, M_SIME.BIKO, M_SKHOHO.SKHOHONM "
    "FROM M_TOKUISAKI "
    "LEFT JOIN M_KSHOHO ON M_TOKUISAKI.KSHOHO = M_KSHOHO.KSHOHO "
    "LEFT JOIN M_SIME ON M_TOKUISAKI.SIME = M_SIME.SIME "
    "LEFT JOIN M_SKHOHO ON M_TOKUISAKI.SKHOHO = M_SKHOHO.SKHOHO";

class Conditions {
public:
    // Parameters are positional: each clause's ? must come in the same order as the add calls.
    void add(std::string condition, db::Value param) {
        add(std::move(condition));
        params_.push_back(std::move(param));
    }
    void add(std::string condition) {
        // Example: adding "A = ?" then "B = ?" gives " WHERE (A = ?) AND (B = ?)".
        sql_ += sql_.empty() ? " WHERE " : " AND ";
        sql_ += "(" + condition + ")";
    }
    List_Query query() const { return {kBaseSql + sql_, params_}; }

private:
    std::string sql_;
    std::vector<db::Value> params_;
};

// The typed code as the number it stands for; Null (equal to nothing) when
// it is no whole number.
db::Value code_value(const std::string& text) {
    const std::optional<double> v = Numeric_Text_Value(text);
    // "12" binds 12, while "12.5", non-numeric text or a magnitude beyond 9.0e15 binds Null, and
    // TSCD = Null matches no row. The limit keeps every accepted double an exact whole number for
    // the cast.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9.0e15) return db::Null{};
    return static_cast<std::int64_t>(*v);
}

}  // namespace

std::string Tokuisaki_List_Base_Sql() { return kBaseSql; }

List_Query Tokuisaki_List_Query(const Tokuisaki_List_Filters& f) {
    Conditions c;
    auto typed = [](const std::string& text) { return !Is_Blank(Value(text)); };
    auto chosen = [](const std::string& text) { return text != Filter_All; };

    if (typed(f.Tscd)) c.add("M_TOKUISAKI.TSCD = ?", code_value(f.Tscd));
    if (typed(f.Name)) c.add(Like_Condition("M_TOKUISAKI.TSNAME"), Like_Contains(f.Name));
    if (typed(f.Addr)) c.add(Like_Condition("M_TOKUISAKI.TSADDR"), Like_Contains(f.Addr));
    if (typed(f.Tel1)) c.add("M_TOKUISAKI.TSTEL1 = ?", f.Tel1);
    if (typed(f.Tel2)) c.add("M_TOKUISAKI.TSTEL2 = ?", f.Tel2);
    if (typed(f.Tel3)) c.add("M_TOKUISAKI.TSTEL3 = ?", f.Tel3);
    if (chosen(f.Kshoho)) c.add("M_KSHOHO.KSHOHONM = ?", f.Kshoho);
    if (chosen(f.Skhoho)) c.add("M_SKHOHO.SKHOHONM = ?", f.Skhoho);
    if (chosen(f.Sime)) c.add("M_SIME.BIKO = ?", f.Sime);
    // The balance filter binds no value; any value other than the two named leaves the balance
    // unfiltered.
    if (f.Zan == Zan_Remaining) c.add("M_TOKUISAKI.ZAN <> 0");
    if (f.Zan == Zan_Settled) c.add("M_TOKUISAKI.ZAN = 0");
    if (typed(f.Comment)) c.add(Like_Condition("M_TOKUISAKI.COMMENT"), Like_Contains(f.Comment));
    return c.query();
}

}  // namespace orvane
