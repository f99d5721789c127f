/*
 * Turns stored values and dates into the display texts of the invoice forms. Numbers are read
 * through Is_Numeric, To_Long or To_Currency, and amounts are written through Kingaku_Format.
 * Dates go through Date_From_Db_Text and zero-padded snprintf. The postal code is padded by its
 * count of UTF-8 characters rather than bytes.
 */
#include "app/billing/seikyu_formats.h"

#include <cstdio>

#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

// Characters of a UTF-8 text.
std::size_t char_count(const std::string& s) {
    std::size_t n = 0;
    // A byte of the form 10xxxxxx continues a character, so only lead bytes are counted: "〒12" is
    // five bytes and three characters.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string Format_Digits(const Value& v) {
    // A blank or non-numeric value is shown as its own text, with Null turned into the empty
    // default, rather than as digits.
    if (Is_Blank(v) || !Is_Numeric(v)) return Value_Text(Null_Conv(v, std::string()));
    const std::int64_t n = To_Long(v);
    return n == 0 ? std::string() : std::to_string(n);
}

std::string Format_Amount(Currency amount) { return amount == 0 ? std::string("0") : Kingaku_Format(amount); }

std::string Format_Amount_Blank(Currency amount) { return Kingaku_Format(amount); }

std::optional<Currency> Amount_Of(const Value& v) {
    if (Is_Blank(v) || !Is_Numeric(v)) return std::nullopt;
    return To_Currency(v);
}

std::string Format_Mmdd(const Value& date) {
    const std::optional<Date> d = Date_From_Db_Text(Value_Text(date));
    if (!d) return {};
    char text[8];
    // The eight bytes hold "mm/dd" and its terminator; %02u pads month 5, day 3 to "05/03".
    std::snprintf(text, sizeof text, "%02u/%02u", static_cast<unsigned>(d->month()), static_cast<unsigned>(d->day()));
    return text;
}

std::string Format_Shime(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", static_cast<int>(date.year()));
    std::string out = "( " + std::string(text) + "年";
    std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(date.month()));
    out += std::string(text) + "月";
    std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(date.day()));
    return out + text + "日締切 )";
}

std::string Format_Post(const std::string& text) {
    const std::size_t n = char_count(text);
    // A text of n < 7 characters gets 7 − n blanks before it: "123" gives "〒" followed by four
    // blanks and "123".
    return "〒" + (n < 7 ? std::string(7 - n, ' ') : std::string()) + text;
}

}  // namespace orvane
