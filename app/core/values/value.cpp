/*
 * Converts the program's Value variant to display text, to the database's value type and back, and
 * dates to and from the database's YYYY-MM-DD text. Value_Text and To_Db both format dates through
 * date_text, with '/' for display and '-' for storage. From_Db yields only Null, integers, doubles
 * and strings, so a bool or Date stored with To_Db comes back as an integer or text.
 */
#include "app/core/values/value.h"

#include <cstdio>
#include <stdexcept>

namespace orvane {

namespace {

std::string double_text(double d) {
    char buffer[40];
    // Up to 15 significant digits with trailing zeros dropped and an upper-case exponent: 0.1
    // gives "0.1", 1e20 gives "1E+20"; negative zero is shown as "0".
    std::snprintf(buffer, sizeof buffer, "%.15G", d);
    std::string text = buffer;
    if (text == "-0") text = "0";
    return text;
}

// Keeps only the last two decimal digits, zero-padded: 4 gives "04".
std::string two_digits(unsigned n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

std::string date_text(const Date& d, char separator) {
    char year[16];
    // Zero-padded to four digits, so year 99 gives "0099".
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(d.year()));
    return std::string(year) + separator + two_digits(static_cast<unsigned>(d.month())) + separator +
           two_digits(static_cast<unsigned>(d.day()));
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int number_of(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::string Value_Text(const Value& v) {
    struct Visitor {
        std::string operator()(const Empty&) const { return {}; }
        std::string operator()(const Null&) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int64_t n) const { return std::to_string(n); }
        std::string operator()(double d) const { return double_text(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Date& d) const { return date_text(d, '/'); }
    };
    return std::visit(Visitor{}, v);
}

std::string Date_Db_Text(const Date& d) { return date_text(d, '-'); }

std::optional<Date> Date_From_Db_Text(std::string_view text) {
    // Accepts "YYYY-MM-DD" alone or followed by a space and eight more characters, which are not
    // checked.
    if (text.size() != 10 && !(text.size() == 19 && text[10] == ' ')) return std::nullopt;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (text[4] != '-' || text[7] != '-' || !all_digits(y) || !all_digits(m) || !all_digits(d)) return std::nullopt;
    const Date date{std::chrono::year(number_of(y)), std::chrono::month(number_of(m)), std::chrono::day(number_of(d))};
    // ok() refuses days the month lacks, such as 2009-02-30, and months outside 1 to 12.
    if (!date.ok()) return std::nullopt;
    return date;
}

Value From_Db(const platform::db::Value& v) {
    struct Visitor {
        Value operator()(const platform::db::Null&) const { return Null{}; }
        Value operator()(std::int64_t n) const { return n; }
        Value operator()(double d) const { return d; }
        Value operator()(const std::string& s) const { return s; }
        Value operator()(const platform::db::Blob& b) const { return std::string(b.begin(), b.end()); }
    };
    return std::visit(Visitor{}, v);
}

platform::db::Value To_Db(const Value& v) {
    struct Visitor {
        platform::db::Value operator()(const Empty&) const { return platform::db::Null{}; }
        platform::db::Value operator()(const Null&) const { return platform::db::Null{}; }
        // True is stored as -1, false as 0.
        platform::db::Value operator()(bool b) const { return std::int64_t{b ? -1 : 0}; }
        platform::db::Value operator()(std::int64_t n) const { return n; }
        platform::db::Value operator()(double d) const { return d; }
        platform::db::Value operator()(const std::string& s) const { return s; }
        platform::db::Value operator()(const Date& d) const { return Date_Db_Text(d); }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace orvane
