/*
 * Picks a slip line's text by comparing customer and recipient in a compact form.
 */
#include "app/billing/seikyu_line_text.h"

#include <algorithm>

#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

// One line, half-width, without any blank.
std::string compact_name(const Value& name) {
    std::string s = Value_Text(Null_Conv(Value(Narrow_Text(Value(One_Line_Text(name)))), std::string()));
    // The erase runs after One_Line_Text and Narrow_Text, so it removes the blanks those leave as
    // ' '.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

}  // namespace

std::string Seikyu_Line_Text(const Value& goods, const Value& customer, const Value& recipient) {
    const std::string to = compact_name(recipient);
    if (compact_name(customer) != to) return to + " 様";
    return Narrow_Text(goods);
}

}  // namespace orvane
