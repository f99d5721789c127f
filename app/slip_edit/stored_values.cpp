/*
 * Turns stored slip values into the texts the slip screens show, each through the shared value
 * routines. The date forms accept a stored date text or a Date value, and give "" for anything
 * else.
 */
#include "app/slip_edit/stored_values.h"

#include <cstdio>

#include "app/core/values/value_routines.h"

namespace orvane {

std::string Stored_Name_Text(const Value& v) { return Value_Text(Null_Conv(v, std::string())); }

std::string Stored_Code_Text(const Value& v) { return Num_Text(v); }

std::string Stored_Plain_Text(const Value& v) { return Value_Text(v); }

std::string Stored_Amount_0(const Value& v) {
    const Currency a = To_Currency(v);
    // Zero is spelled out here, since Kingaku_Format alone, as Stored_Amount uses it, shows it
    // blank.
    return a == 0 ? "0" : Kingaku_Format(a);
}

std::string Stored_Amount(const Value& v) { return Kingaku_Format(To_Currency(v)); }

std::optional<Date> Stored_Date(const Value& v) {
    if (const auto* text = std::get_if<std::string>(&v)) return Date_From_Db_Text(*text);
    if (const auto* date = std::get_if<Date>(&v)) return *date;
    return std::nullopt;
}

std::string Stored_Short_Date(const Value& v) {
    const std::optional<Date> d = Stored_Date(v);
    if (!d) return {};
    char text[16];
    // The year is taken mod 100, so 2024-03-05 gives "24/03/05", eight characters within the
    // 16-byte buffer.
    std::snprintf(text, sizeof text, "%02d/%02u/%02u", static_cast<int>(d->year()) % 100, unsigned(d->month()),
                  unsigned(d->day()));
    return text;
}

std::string Stored_Long_Date(const Value& v) {
    const std::optional<Date> d = Stored_Date(v);
    if (!d) return {};
    return std::to_string(static_cast<int>(d->year())) + "年" + std::to_string(unsigned(d->month())) + "月" +
           std::to_string(unsigned(d->day())) + "日";
}

}  // namespace orvane
