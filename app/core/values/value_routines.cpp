/*
 * Implements the shared value routines on one number reader. scan_number picks the characters of a
 * number out of a text. to_number keeps them as an exact 64-bit whole number when strtoll takes
 * them, and as a double otherwise. numeric_value maps each kind of Value onto that result. The
 * numeric test and the money conversions read the whole text with thousands separators, while
 * To_Long and Leading_Number read only the leading number without them, so the two can differ on
 * one text. Each conversion to a whole number goes through round_whole, which throws
 * std::overflow_error outside the 64-bit range.
 */
#include "app/core/values/value_routines.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace orvane {

namespace {

// Only the ASCII digits count, so full-width digits do not read as numbers.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number read from text: whole numbers that fit 64 bits are kept exact.
struct Number {
    // Set only while strtoll read the text; otherwise real holds the value and integer stays 0.
    bool whole = true;
    std::int64_t integer = 0;
    double real = 0;
};

// Reads [sign] digits [. digits] [exponent] from `text` at `pos`. Commas
// are skipped inside the whole part only when `separators` is set. Returns
// the characters of the number without separators, or "" when none.
std::string scan_number(std::string_view text, std::size_t& pos, bool separators) {
    std::string out;
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
    bool digits = false;
    // A comma counts only after a digit, so ",5" is not a number while "1,,2" reads as 12; no
    // comma enters the fraction or the exponent.
    while (i < text.size() && (is_digit(text[i]) || (separators && digits && text[i] == ','))) {
        if (text[i] != ',') out += text[i];
        digits = true;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::string fraction;
        while (j < text.size() && is_digit(text[j])) fraction += text[j++];
        // A point with no digits on either side stays unread; "5." keeps its point and ".5" reads
        // as a fraction.
        if (digits || !fraction.empty()) {
            out += '.';
            out += fraction;
            digits = true;
            i = j;
        }
    }
    // A sign alone, or no digits at all, leaves pos where it was.
    if (!digits) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool exponent_digits = false;
        while (j < text.size() && is_digit(text[j])) {
            exponent += text[j++];
            exponent_digits = true;
        }
        // An "e" without digits, as in "3e", stays unread, so the whole-text test fails while the
        // leading number is 3.
        if (exponent_digits) {
            out += exponent;
            i = j;
        }
    }
    pos = i;
    return out;
}

Number to_number(const std::string& scanned) {
    Number n;
    const bool plain = scanned.find_first_of(".eE") == std::string::npos;
    if (plain) {
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(scanned.c_str(), &end, 10);
        // Any point or exponent makes a double, so "5." is a fraction though its value is whole; a
        // plain text beyond strtoll's range sets ERANGE and also goes to strtod, as
        // "9223372036854775808" does, and round_whole then rejects it.
        if (errno == 0) {
            n.integer = v;
            n.real = static_cast<double>(v);
            return n;
        }
    }
    n.whole = false;
    n.real = std::strtod(scanned.c_str(), nullptr);
    return n;
}

// The whole text as a number (thousands separators allowed), or nothing.
std::optional<Number> parse_numeric_text(std::string_view text) {
    const std::string trimmed = Trim_Text(text);
    std::size_t pos = 0;
    const std::string scanned = scan_number(trimmed, pos, true);
    // Any character left after the number, such as a unit or a second number, makes the whole text
    // non-numeric.
    if (scanned.empty() || pos != trimmed.size()) return std::nullopt;
    return to_number(scanned);
}

// The value as a number, when it is numeric.
std::optional<Number> numeric_value(const Value& v) {
    // Empty counts as numeric with the value 0; a true boolean is -1, as it is stored in a column.
    if (Is_Empty(v)) return Number{};
    if (const bool* b = std::get_if<bool>(&v)) return Number{true, *b ? -1 : 0, *b ? -1.0 : 0.0};
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) return Number{true, *i, static_cast<double>(*i)};
    if (const double* d = std::get_if<double>(&v)) return Number{false, 0, *d};
    if (const std::string* s = std::get_if<std::string>(&v)) return parse_numeric_text(*s);
    return std::nullopt;  // Null, dates
}

// Rounds half to even into a 64-bit whole number; overflow_error outside.
std::int64_t round_whole(double d, const char* what) {
    // nearbyint uses the current rounding mode, to nearest with halves to even unless changed: 2.5
    // gives 2, 3.5 gives 4. The negated test below also rejects NaN and the infinities that strtod
    // gives for huge exponents.
    const double r = std::nearbyint(d);
    // 2^63 is exactly representable; every double below it fits.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw std::overflow_error(std::string(what) + ": value out of range");
    return static_cast<std::int64_t>(r);
}

std::int64_t whole_of(const Number& n, const char* what) { return n.whole ? n.integer : round_whole(n.real, what); }

bool is_zero(const Number& n) { return n.whole ? n.integer == 0 : n.real == 0; }

}  // namespace

std::string Trim_Text(std::string_view text) {
    // Only half-width spaces are removed; tabs and full-width spaces stay.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool Is_Numeric(const Value& v) { return numeric_value(v).has_value(); }

namespace {

Number leading_number(std::string_view text) {
    // Unlike the whole-text test, tabs and line breaks are skipped before the number, and whatever
    // follows it is ignored.
    std::size_t pos = text.find_first_not_of(" \t\r\n");
    if (pos == std::string_view::npos) return {};
    const std::string scanned = scan_number(text, pos, false);
    if (scanned.empty()) return {};
    return to_number(scanned);
}

}  // namespace

double Leading_Number(std::string_view text) { return leading_number(text).real; }

bool Is_Blank(const Value& v) {
    if (Is_Null(v) || Is_Empty(v)) return true;
    if (const std::string* s = std::get_if<std::string>(&v)) return Trim_Text(*s).empty();
    return false;
}

Value Null_Conv(const Value& v, const Value& default_value) {
    if (Is_Blank(v)) return default_value;
    return Trim_Text(Value_Text(v));
}

std::int64_t To_Long(const Value& v) {
    if (Is_Blank(v) || !Is_Numeric(v)) return 0;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) return *i;
    // Other kinds are read back from their display text, so a comma ends the number there.
    return whole_of(leading_number(Value_Text(v)), "To_Long");
}

Currency To_Currency(const Value& v) {
    if (Is_Blank(v)) return 0;
    const std::optional<Number> n = numeric_value(v);
    if (!n) return 0;
    // Reads the parsed number itself, so separators count: "1,234" gives 1234, and a value past 64
    // bits throws.
    return whole_of(*n, "To_Currency");
}

std::string Currency_Text(const Value& v) {
    if (Is_Blank(v) || !Is_Numeric(v)) return {};
    return std::to_string(To_Currency(v));
}

Value Zero_To_Null(const Value& v) {
    const std::optional<Number> n = numeric_value(v);
    // Empty, Null, dates and non-numeric texts become Null, as does "0.0".
    if (!n || is_zero(*n)) return Null{};
    return v;
}

std::string Num_Text(const Value& v) {
    const std::optional<Number> n = numeric_value(v);
    if (!n || is_zero(*n)) return {};
    return Value_Text(v);
}

Value Blank_To_Null(const Value& v) {
    // Null and empty show as "", so both become Null; 0 shows as "0" and stays.
    if (Trim_Text(Value_Text(v)).empty()) return Null{};
    return v;
}

std::string Kingaku_Format(Currency amount) {
    if (amount == 0) return {};
    // Digits of the magnitude; unsigned so that the lowest value has one too.
    std::uint64_t magnitude =
        amount < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that begins a group of three counted from the right:
        // 1234567 has 7 digits, so commas go before the second and the fifth, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return amount < 0 ? "-" + out : out;
}

// Only exactly 1 maps to 0; 0, -1 and 2 all give 1.
int Flag_Invert(int flag) { return flag == 1 ? 0 : 1; }

std::string Tel_Join(const Value& first, const Value& second, const Value& third) {
    // Each part is tested for blank and then trimmed; combinations that are not listed below, such
    // as the first part alone, give "".
    const bool a = !Is_Blank(first), b = !Is_Blank(second), c = !Is_Blank(third);
    const std::string ta = a ? Trim_Text(Value_Text(first)) : "";
    const std::string tb = b ? Trim_Text(Value_Text(second)) : "";
    const std::string tc = c ? Trim_Text(Value_Text(third)) : "";
    if (a && b && c) return ta + "-" + tb + "-" + tc;
    if (!a && b && c) return tb + "-" + tc;
    if (!a && !b && c) return tc;
    if (a && !b && c) return ta + "- -" + tc;
    if (a && b && !c) return ta + "-" + tb + "-";
    return {};
}

}  // namespace orvane
