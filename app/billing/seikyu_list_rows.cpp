/*
 * Formats the cells of the detailed and F1 list rows. Every amount passes Amount_Of first, so a
 * blank or non-numeric value prints nothing rather than zero.
 */
#include "app/billing/seikyu_list_rows.h"

#include "app/billing/seikyu_formats.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

constexpr std::int64_t kNoUnit = 999;

std::string amount(const Value& v, bool zero_shown) {
    const std::optional<Currency> a = Amount_Of(v);
    if (!a) return {};
    // zero_shown picks "#,##0", where 0 gives "0", over "#,###", where 0 gives "".
    return zero_shown ? Format_Amount(*a) : Format_Amount_Blank(*a);
}

}  // namespace

std::string Seikyu_Slip_Date(const Seikyu_Slip& slip) { return Format_Mmdd(slip.date); }

std::string Seikyu_Slip_Number(const Seikyu_Slip& slip) {
    return Is_Blank(slip.dno) ? std::string() : std::to_string(To_Long(slip.dno));
}

std::string Seikyu_Goods_Name(const Seikyu_Goods& goods) {
    return " 　" + Value_Text(Null_Conv(goods.shname, std::string()));
}

std::string Seikyu_Goods_Unit(const Seikyu_Goods& goods) {
    if (Is_Blank(goods.tani) || To_Long(goods.tani) == kNoUnit) return {};
    return Value_Text(Null_Conv(goods.taninm, std::string()));
}

std::string Seikyu_Row_Amount(const Value& v, bool zero_shown) {
    if (!Amount_Of(v)) return {};
    // The trailing blank stays even when a zero amount prints as "", giving " ".
    return amount(v, zero_shown) + " ";
}

std::string Seikyu_Goods_Amount(const Value& v, bool zero_shown) {
    if (!Amount_Of(v)) return {};
    // The brackets surround even an empty text, so a hidden zero prints "()".
    return "(" + amount(v, zero_shown) + ")";
}

}  // namespace orvane
