/*
 * Converts a Variant's stored value to the other automation types and formats values as text. The
 * numeric conversions go through numeric(), which turns integers, reals, dates, currency, strings
 * and an object's default member into a double. The to_* methods then round and range-check that
 * double, and copy the stored integer directly where the source type already fits. Strings are
 * parsed by parse_number, or by parse_date when a date is wanted, and objects are read once
 * through value_of_object. change_type picks the to_* method for the target type and wraps its
 * result, so errors from mismatch() or overflow() pass through unchanged.
 */
#include "platform/automation/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/safe_array.h"

namespace platform::automation {

namespace {

// The two outcomes of a failed conversion: mismatch for a value of the wrong kind or unreadable
// text, overflow for a value outside the target's range. Both are noreturn, so a non-void function
// may end with either one.
[[noreturn]] void mismatch() { throw AutomationError(DISP_E_TYPEMISMATCH, "type mismatch"); }
[[noreturn]] void overflow() { throw AutomationError(DISP_E_OVERFLOW, "overflow"); }

// Only ASCII space, tab, CR and LF count, so trim keeps any other whitespace and the parsers then
// reject it.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, lowering A to Z by adding 32, so any other byte must match exactly;
// numeric() uses it to accept "TRUE", "true" and so on.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// A number written as text: optional sign, digits with thousands commas, a
// decimal point, an exponent; or &H / &O followed by hexadecimal or octal
// digits. Spaces around it are allowed.
double parse_number(std::string_view text) {
    text = trim(text);
    // The prefix must be followed by at least one digit. "&H" alone is shorter than three
    // characters, so it falls through to the decimal path, where '&' is a type mismatch.
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
        const int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
        std::uint64_t value = 0;
        for (char c : text.substr(2)) {
            // Any character that is not a hexadecimal digit maps to 99, so a single comparison
            // with the base rejects it; 8 and 9 in an octal literal fail the same check.
            int digit = c >= '0' && c <= '9'     ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : 99;
            if (digit >= base) mismatch();
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            // Checked after each digit, so the accumulator never goes past 0xFFFFFFFF * 16 + 15
            // and cannot wrap. Nine hex digits, as in &H100000000, overflow; the signed
            // reinterpretation below applies to &O literals as well.
            if (value > 0xFFFFFFFFull) overflow();
        }
        // Hexadecimal literals are 32-bit patterns: &HFFFFFFFF is -1.
        return value > 0x7FFFFFFFull ? static_cast<double>(static_cast<std::int32_t>(value))
                                     : static_cast<double>(value);
    }
    // Decimal text is copied into plain without its commas and then handed to strtod: "-1,234.5e2"
    // becomes "-1234.5e2", which gives -123450.
    std::string plain;
    bool digits = false, seen_point = false, seen_exponent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if (c == ',' && !seen_point && !seen_exponent && digits) {
            // A comma is dropped only after a digit and before any point or exponent. Its grouping
            // is not checked, so "1,2,34" reads as 1234.
            continue;
        } else if (c == '.' && !seen_point && !seen_exponent) {
            seen_point = true;
            plain += c;
        } else if ((c == '+' || c == '-') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E')) {
            // A sign is kept only as the first character or right after e/E, so "1-2" and "--1"
            // are type mismatches.
            plain += c;
        } else if ((c == 'e' || c == 'E') && digits && !seen_exponent) {
            // An exponent needs a digit before it, so "e5" fails here. A missing exponent digit,
            // as in "1e", is caught by the strtod check below.
            seen_exponent = true;
            plain += c;
        } else {
            mismatch();
        }
    }
    // Empty or all-space text, and text made only of signs or points, is a type mismatch.
    if (!digits) mismatch();
    // Cleared first so that an ERANGE left over from an earlier call is not taken for this one's.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    // strtod must consume every character: "1e" or "1e+" stops at the e and is rejected.
    if (end != plain.c_str() + plain.size()) mismatch();
    // Only an overflow to infinity is an error. An underflow also sets ERANGE, but its tiny or
    // zero result is returned.
    if (errno == ERANGE && std::isinf(value)) overflow();
    return value;
}

// Rounds, then range-checks before casting. 2.5 gives 2 and 3.5 gives 4; for int16, 32767.5 rounds
// to 32768 and overflows. NaN and infinities overflow rather than reach the cast.
template <typename I>
I integral(double value) {
    if (!std::isfinite(value)) overflow();
    const double rounded = std::nearbyint(value);  // half to even under the default rounding mode
    if (rounded < static_cast<double>(std::numeric_limits<I>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<I>::max())) {
        overflow();
    }
    return static_cast<I>(rounded);
}

// Consumes up to max_digits leading decimal digits from text and returns false when there were
// none. The cap splits run-together input: "12345" read with a cap of 4 gives 1234 and leaves "5".
bool parse_int(std::string_view& text, int& value, std::size_t max_digits) {
    std::size_t n = 0;
    value = 0;
    while (n < text.size() && n < max_digits && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    text.remove_prefix(n);
    return n > 0;
}

// "yyyy/m/d", "yyyy-m-d", either followed by " h:mm[:ss]", or "h:mm[:ss]" alone.
double parse_date(std::string_view text) {
    text = trim(text);
    DateParts parts;
    std::string_view rest = text;
    int first = 0;
    // Whether this first number is the year or the hour is settled by the character after it: a
    // '/' or '-' makes it the year.
    if (!parse_int(rest, first, 4)) mismatch();
    if (!rest.empty() && (rest[0] == '/' || rest[0] == '-')) {
        const char separator = rest[0];
        rest.remove_prefix(1);
        parts.year = first;
        // The month must be followed by the same separator that followed the year, so "2024/4-1"
        // is a type mismatch.
        if (!parse_int(rest, parts.month, 2) || rest.empty() || rest[0] != separator) mismatch();
        rest.remove_prefix(1);
        if (!parse_int(rest, parts.day, 2)) mismatch();
        // A date with nothing after it is returned alone. date_from_parts decides whether the
        // parts form a real date, and an empty result becomes a type mismatch.
        rest = trim(rest);
        if (rest.empty()) {
            if (auto date = date_from_parts(parts)) return *date;
            mismatch();
        }
        // The hour is read into first so that both forms share the time parsing below: "2024-04-01
        // 9:05" gives hour 9, minute 5.
        if (!parse_int(rest, first, 2)) mismatch();
    }
    // Text without a date separator must be a time. A bare number such as "45000" is read as 4500
    // with "0" left over and fails here.
    if (rest.empty() || rest[0] != ':') mismatch();
    parts.hour = first;
    rest.remove_prefix(1);
    if (!parse_int(rest, parts.minute, 2)) mismatch();
    if (!rest.empty() && rest[0] == ':') {
        rest.remove_prefix(1);
        if (!parse_int(rest, parts.second, 2)) mismatch();
    }
    // Anything other than spaces after the minutes or seconds is rejected, as in "9:05 PM".
    if (!trim(rest).empty()) mismatch();
    if (auto date = date_from_parts(parts)) return *date;
    mismatch();
}

}  // namespace

std::string format_double(double value, int significant_digits) {
    // Non-finite values get fixed names instead of what printf would write for them.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    char buffer[64];
    // %G keeps the given number of significant digits and switches to an exponent once the
    // exponent reaches that precision. At 15 digits 0.1 gives "0.1"; at 7 digits 12345678 gives
    // "1.234568E+07".
    std::snprintf(buffer, sizeof buffer, "%.*G", significant_digits, value);
    std::string text = buffer;
    // %G writes at least two exponent digits ("1E+15"), as automation does;
    // it never writes "-0".
    if (text == "-0") text = "0";
    return text;
}

// Currency holds the amount times 10000. The integer part is printed, then up to four fraction
// digits with trailing zeros dropped: 15000 gives "1.5", -12345 gives "-1.2345", and 30000 gives
// "3".
std::string format_currency(Currency value) {
    const bool negative = value.value < 0;
    // Negating value + 1 and adding 1 back gives the magnitude without negating the most negative
    // int64, which has no positive counterpart.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value.value + 1)) + 1 : static_cast<std::uint64_t>(value.value);
    std::string text = std::to_string(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, ".%04u", static_cast<unsigned>(fraction));
        std::string tail = buffer;
        while (tail.back() == '0') tail.pop_back();
        text += tail;
    }
    return negative ? "-" + text : text;
}

std::string format_date(double date) {
    const auto parts = date_to_parts(date);
    if (!parts) overflow();
    char buffer[40];
    // A value with a zero time prints as a date alone. A value whose integer part is zero, that is
    // anything strictly between -1 and 1, prints as a time alone. A value with neither, such as
    // exactly 0, falls to the date form.
    const bool has_time = parts->hour != 0 || parts->minute != 0 || parts->second != 0;
    const bool has_date = std::trunc(date) != 0;
    if (has_date && has_time) {
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %d:%02d:%02d", parts->year, parts->month, parts->day,
                      parts->hour, parts->minute, parts->second);
    } else if (has_time) {
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", parts->hour, parts->minute, parts->second);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", parts->year, parts->month, parts->day);
    }
    return buffer;
}

// Defined here, where SafeArray is a complete type, because unique_ptr's delete needs the full
// definition.
void Variant::ArrayDeleter::operator()(SafeArray* array) const { delete array; }

Variant::Variant(Ref<Dispatch> object) : type_(VT_DISPATCH), object_(object) {}

// The stored type carries the array's element type under the VT_ARRAY flag. The array is moved
// onto the heap and owned by array_.
Variant::Variant(SafeArray array)
    : type_(static_cast<std::uint16_t>(VT_ARRAY | array.element_type())), array_(new SafeArray(std::move(array))) {}

Variant Variant::null() {
    Variant v;
    v.type_ = VT_NULL;
    return v;
}

Variant Variant::date(double value) {
    Variant v;
    v.type_ = VT_DATE;
    v.real_ = value;
    return v;
}

// The code is kept in integer_; scode() casts it back, and is_missing compares it with
// DISP_E_PARAMNOTFOUND.
Variant Variant::error(HRESULT scode) {
    Variant v;
    v.type_ = VT_ERROR;
    v.integer_ = scode;
    return v;
}

Variant Variant::unknown(Ref<Object> object) {
    Variant v;
    v.type_ = VT_UNKNOWN;
    v.object_ = std::move(object);
    return v;
}

Variant Variant::bytes(std::span<const std::uint8_t> bytes) { return Variant(SafeArray::of_bytes(bytes)); }

Variant Variant::variants(std::vector<Variant> elements) {
    return Variant(SafeArray::of_variants(std::move(elements)));
}

// The array is deep-copied into a new SafeArray, so two variants never share one, while object_ is
// copied as a Ref.
Variant::Variant(const Variant& other)
    : type_(other.type_),
      integer_(other.integer_),
      real_(other.real_),
      text_(other.text_),
      object_(other.object_),
      array_(other.array_ ? new SafeArray(*other.array_) : nullptr) {}

Variant::Variant(Variant&& other) noexcept = default;

// Copies into a temporary first and then moves it in, so if copying the array throws, *this is
// left unchanged.
Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept = default;
Variant::~Variant() = default;

// Reads the object's default member as a DISPID_VALUE property get on its dispatch interface. A
// null object, or one without a dispatch interface, is a type mismatch.
Variant Variant::value_of_object() const {
    Object* object = object_.get();
    Dispatch* target = object ? object->dispatch() : nullptr;
    if (target == nullptr) mismatch();
    Variant value = target->invoke(DISPID_VALUE, DISPATCH_PROPERTYGET);
    if (value.type_ == VT_DISPATCH || value.type_ == VT_UNKNOWN) mismatch();  // no chains of default members
    return value;
}

// Integers and booleans come from integer_, reals and dates from real_, and currency from
// currency_to_double. Strings give -1 or 0 for "True" or "False" in any case and otherwise go to
// parse_number. Objects take one default-member read. Null, error and array variants reach the
// default case and are type mismatches.
double Variant::numeric() const {
    switch (type_) {
    case VT_EMPTY: return 0;
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_BOOL: return static_cast<double>(integer_);
    case VT_R4:
    case VT_R8:
    case VT_DATE: return real_;
    case VT_CY: return currency_to_double(Currency{integer_});
    case VT_BSTR:
        // The trim here serves only this comparison; parse_number trims the text again itself.
        if (iequals(trim(text_), "True")) return -1;
        if (iequals(trim(text_), "False")) return 0;
        return parse_number(text_);
    case VT_DISPATCH:
    case VT_UNKNOWN: return value_of_object().numeric();
    default: mismatch();
    }
}

std::int16_t Variant::to_i2() const {
    if (type_ == VT_I2) return static_cast<std::int16_t>(integer_);
    // Currency is divided by 10000 and then rounded: 25000 (2.5) gives 2, and 35000 (3.5) gives 4.
    if (type_ == VT_CY) return integral<std::int16_t>(static_cast<double>(integer_) / 10000.0);
    return integral<std::int16_t>(numeric());
}

std::int32_t Variant::to_i4() const {
    // The integer kinds are returned without a range check because each of them was stored from a
    // 32-bit or narrower value. Every other kind is rounded and range-checked.
    if (type_ == VT_I4 || type_ == VT_I2 || type_ == VT_UI1 || type_ == VT_BOOL)
        return static_cast<std::int32_t>(integer_);
    return integral<std::int32_t>(numeric());
}

// Values that round below 0 or above 255 overflow; -0.4 rounds to zero and passes.
std::uint8_t Variant::to_ui1() const { return integral<std::uint8_t>(numeric()); }

float Variant::to_r4() const {
    const double value = numeric();
    // Only finite values beyond float's range overflow. Infinities and NaN pass through to the
    // cast, unlike in the integer conversions.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) overflow();
    return static_cast<float>(value);
}

double Variant::to_r8() const { return type_ == VT_R8 ? real_ : numeric(); }

// Any nonzero value is true, so "False" and "0.0" give false, while "-1" and 0.5 give true. Text
// that is not a number throws.
bool Variant::to_bool() const { return numeric() != 0; }

Currency Variant::to_currency() const {
    if (type_ == VT_CY) return Currency{integer_};
    // The integer kinds are scaled by 10000 with no range check, so 5 becomes Currency 50000.
    // Other kinds go through currency_from_double, and its empty result is an overflow.
    if (type_ == VT_I4 || type_ == VT_I2 || type_ == VT_UI1 || type_ == VT_BOOL) return Currency{integer_ * 10000};
    if (auto value = currency_from_double(numeric())) return *value;
    overflow();
}

// A string is read only as date or time text, never as a number, so "45000" is a type mismatch.
// Other kinds use numeric(), and a value that date_to_parts cannot split overflows.
double Variant::to_date() const {
    double value = 0;
    if (type_ == VT_BSTR) {
        value = parse_date(text_);
    } else {
        value = numeric();
    }
    if (!date_to_parts(value)) overflow();
    return value;
}

// The integer kinds print as plain decimals, so a boolean prints as "-1" or "0". Single precision
// keeps 7 significant digits and double keeps 15. Empty gives an empty string, and null or error
// is a type mismatch.
std::string Variant::to_string() const {
    switch (type_) {
    case VT_EMPTY: return {};
    case VT_BSTR: return text_;
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_BOOL: return std::to_string(integer_);
    case VT_R4: return format_double(real_, 7);
    case VT_R8: return format_double(real_, 15);
    case VT_CY: return format_currency(Currency{integer_});
    case VT_DATE: return format_date(real_);
    case VT_DISPATCH:
    case VT_UNKNOWN: return value_of_object().to_string();
    default: mismatch();
    }
}

// VT_DISPATCH or VT_UNKNOWN with no object, and VT_EMPTY, give a null Ref. An object without a
// dispatch interface raises E_NOINTERFACE, and any other type is a mismatch.
Ref<Dispatch> Variant::to_dispatch() const {
    if (type_ == VT_DISPATCH || type_ == VT_UNKNOWN) {
        if (!object_) return nullptr;
        Dispatch* target = object_->dispatch();
        if (target == nullptr) throw AutomationError(E_NOINTERFACE, "no dispatch interface");
        return Ref<Dispatch>(target);
    }
    if (type_ == VT_EMPTY) return nullptr;
    mismatch();
}

Variant Variant::change_type(VarType type) const {
    // The same type returns a copy, which is the only way null and error values convert. VT_NULL
    // is otherwise reachable only from empty.
    if (type == type_) return *this;
    switch (type) {
    case VT_EMPTY: return Variant();
    case VT_I2: return Variant(to_i2());
    case VT_I4: return Variant(to_i4());
    case VT_UI1: return Variant(to_ui1());
    case VT_R4: return Variant(to_r4());
    case VT_R8: return Variant(to_r8());
    case VT_BOOL: return Variant(to_bool());
    case VT_CY: return Variant(to_currency());
    case VT_DATE: return Variant::date(to_date());
    case VT_BSTR: return Variant(to_string());
    // The result is VT_DISPATCH even when the source is VT_UNKNOWN or the Ref is null.
    case VT_DISPATCH: return Variant(to_dispatch());
    case VT_VARIANT: return *this;
    case VT_NULL:
        if (type_ == VT_EMPTY) return null();
        mismatch();
    default: mismatch();
    }
}

// Different types never compare equal, so an I4 of 1 and an I2 of 1 differ. Other values compare
// every field, which works because fields a type does not use keep their defaults. Two NaN reals
// compare unequal, as doubles do.
bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ != b.type_) return false;
    if (a.array_ || b.array_) return a.array_ && b.array_ && *a.array_ == *b.array_;
    return a.integer_ == b.integer_ && a.real_ == b.real_ && a.text_ == b.text_ && a.object_ == b.object_;
}

}  // namespace platform::automation
