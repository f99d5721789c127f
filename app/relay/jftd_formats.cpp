/*
 * Turns stored values into relay-site text: codes are padded with zeros to a minimum width, and
 * dates are read from stored text and rewritten through Value_Text.
 */
#include "app/relay/jftd_formats.h"

#include <cstdlib>

#include "app/core/values/value_routines.h"

namespace orvane {

std::string Jftd_Code_Text(const Value& v, int digits) {
    if (Is_Blank(v)) return {};
    if (!Is_Numeric(v)) return Trim_Text(Value_Text(v));
    const std::int64_t n = To_Long(v);
    std::string text = std::to_string(std::llabs(n));
    // Only the magnitude is padded, so -5 with 3 digits becomes "-005".
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return n < 0 ? "-" + text : text;
}

std::string Jftd_Date_Text(const Value& v) {
    // A Date value is written directly, without text parsing.
    if (const auto* d = std::get_if<Date>(&v)) return Value_Text(*d);
    if (Is_Blank(v)) return {};
    const std::optional<Date> date = Date_From_Db_Text(Trim_Text(Value_Text(v)));
    return date ? Value_Text(*date) : std::string();
}

}  // namespace orvane
