// Numeric masks. The value's integer and decimal digits are kept as digit
// texts (never read into a machine integer), so rounding and overflow are
// exact for numbers of any length.
//
// Mask positions: "9" a digit always shown, "Z" a digit whose leading zeros
// are dropped, "B" one whose leading zeros become blanks, "*" one whose
// leading zeros become "*" (check protection).
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/format/format_mask.h"
#include "engine/format/format_mask_text.h"

namespace fv {
namespace {

struct Number {
    bool negative = false;
    std::string integer = "0";   // digits without leading zeros
    std::string decimals = "0";  // digits after the point as given ("" for "5.")
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNonZeroDigit(char c) { return c >= '1' && c <= '9'; }
bool IsZeroDigits(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// A sign only in front, digits, at most one point.
bool IsNumberText(std::string_view v) {
    int points = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if ((c == '+' || c == '-') && i == 0) continue;
        if (c == '.' && ++points == 1) continue;
        if (!IsDigit(c)) return false;
    }
    return true;
}

std::string WithoutLeadingZeros(std::string_view digits) {
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

// Adds one to a digit text; answers false (and leaves all zeros) when the
// carry runs out of the text.
bool Increment(std::string& digits) {
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

void IncrementInteger(std::string& integer) {
    if (!Increment(integer)) integer.insert(integer.begin(), '1');
}

// False for a text that is no number ("." alone after the sign).
bool SplitValue(std::string_view v, Number& n) {
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
        n.negative = v[0] == '-';
        v.remove_prefix(1);
    }
    if (v == ".") return false;
    const auto point = v.find('.');
    if (point == std::string_view::npos) {
        n.integer = WithoutLeadingZeros(v);
        n.decimals = "0";
    } else {
        n.integer = WithoutLeadingZeros(v.substr(0, point));
        n.decimals = std::string(v.substr(point + 1));
    }
    return true;
}

// Half up on the magnitude, to the mask's decimal positions.
void RoundToPositions(Number& n, std::size_t positions) {
    if (positions == 0) {
        if (!n.decimals.empty() && n.decimals[0] > '4') {
            IncrementInteger(n.integer);
            n.decimals = "0";
        }
        return;
    }
    if (n.decimals.size() <= positions) return;
    const bool up = n.decimals[positions] > '4';
    n.decimals.resize(positions);
    if (up && !Increment(n.decimals)) {
        IncrementInteger(n.integer);  // 0.995 -> 1.00
        return;
    }
    if (IsZeroDigits(n.decimals)) n.decimals = "0";
}

// The integer part of a zero integer, built from the mask; the sign of a
// negative value with non-zero decimals is placed here for masks ending in
// "*", "B" or "Z".
std::string ZeroIntegerText(std::string_view mask, const Number& n) {
    std::string t;
    for (const char m : mask) {
        if (m == '*') t += '*';
        if (m == '9') t += '0';
        if (m == 'B') t += ' ';
    }
    if (IsZeroDigits(n.decimals)) return t;
    switch (mask.back()) {
    case '*':
        t.back() = '0';
        if (n.negative) {
            if (t.size() >= 2) {
                t[t.size() - 2] = '-';
            } else {
                t.insert(0, "-");
            }
        }
        break;
    case 'B':
        if (n.negative) t.back() = '-';
        break;
    case 'Z':
        if (n.negative) t.insert(0, "-");
        break;
    }
    return t;
}

// The sign of a negative value, before the text is padded to the mask.
void PlaceSign(std::string& t, std::string_view mask, bool zero_integer, bool comma) {
    if (!t.empty() && t[0] == '0') {
        const auto first_nine = mask.find('9');
        if (first_nine == mask.size() - 1) {
            t.insert(0, "-");
            return;
        }
        if (comma) {
            // The text is right-aligned under the mask. A sign in front is
            // kept only where the comma step will not put a "," right after it.
            const bool nine_under_text = t.size() <= mask.size() && mask[mask.size() - t.size()] == '9';
            const bool mask_groups_like_text = mask.size() % 3 == 1 && mask[0] == '9';
            if (nine_under_text && t.size() % 3 == 1 && !mask_groups_like_text) {
                t.insert(0, "-");
                return;
            }
        }
        t[0] = '-';
        return;
    }
    if (zero_integer && mask[0] == 'B' && mask.back() == '9') {
        const auto last_blank = t.rfind(' ');
        const auto first_zero = t.find('0');
        if (last_blank == std::string::npos) {
            t.insert(0, "-");
        } else if (first_zero == t.size() - 1 || first_zero == std::string::npos) {
            t[last_blank] = '-';
        } else {
            t[first_zero] = '-';
        }
        return;
    }
    if (!zero_integer || (mask[0] != '*' && mask[0] != 'B')) t.insert(0, "-");
}

// The mask with a copy of the position left of each thousands boundary
// inserted there, so that it stays aligned with the grouped text.
std::string MaskWithCommaSlots(std::string_view mask) {
    std::string out;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (i > 0 && (mask.size() - i) % 3 == 0) out += mask[i - 1];
        out += mask[i];
    }
    return out;
}

// Leading zeros and commas under "*", "B" and "Z" positions, up to the first
// "9" of the mask or the first significant digit.
void FillLeadingPositions(std::string& t, std::string_view mask, bool zero_integer) {
    std::size_t k = 0;
    for (std::size_t m = 0; m < mask.size() && k < t.size(); ++m) {
        const char c = t[k];
        if (mask[m] == '9' || IsNonZeroDigit(c)) break;
        const bool filler = c == ',' || (c == '0' && (mask[m] != '*' || !zero_integer));
        if (filler && mask[m] == 'Z') {
            t.erase(k, 1);
            continue;
        }
        if (filler && mask[m] == '*') t[k] = '*';
        if (filler && mask[m] == 'B') t[k] = ' ';
        ++k;
    }
}

// The integer part: digits padded under the "9" positions, the sign, zeros
// to the mask's length, commas, then the leading fill. A zero integer under
// a mask ending in "Z" is done after the sign. `mask` gains the comma slots
// when `comma` is set, so that the caller measures against it.
std::string IntegerText(std::string& mask, const Number& n, bool comma) {
    const bool zero_integer = n.integer == "0";
    std::string t = zero_integer ? ZeroIntegerText(mask, n) : n.integer;
    if (zero_integer && mask.back() == 'Z') return t;

    // Every position from the first "9" on holds a digit.
    if (mask.back() == '9') {
        const std::size_t digits = mask.size() - mask.find('9');
        if (t.size() < digits) t.insert(0, digits - t.size(), '0');
    }
    if (n.negative) PlaceSign(t, mask, zero_integer, comma);
    if (t.size() < mask.size()) t.insert(0, mask.size() - t.size(), '0');

    if (comma) {
        if (mask.size() >= 4) mask = MaskWithCommaSlots(mask);
        if (t.size() > 3) t = GroupThousands(t);
        const auto sign = t.find("-,");
        if (sign != std::string::npos) t.replace(sign, 2, mask[0] == '9' ? " -" : "0-");
    }
    FillLeadingPositions(t, mask, zero_integer);
    return t;
}

// The point and the decimal positions.
std::string DecimalText(std::string_view mask, const Number& n) {
    if (mask.empty()) return {};
    std::string d = n.decimals;
    if (d.size() < mask.size()) d.append(mask.size() - d.size(), '0');
    const bool zero_decimals = IsZeroDigits(d);
    const bool zero_value = zero_decimals && n.integer == "0";
    // Trailing zeros, from the right up to the first significant digit.
    for (auto i = d.size(); i-- > 0 && d[i] == '0';) {
        switch (mask[0]) {
        case '*':
            if (zero_value) d[i] = '*';
            break;
        case 'B': d[i] = ' '; break;
        case 'Z': d.resize(i); break;
        }
    }
    std::string point = ".";
    if (zero_decimals) {
        switch (mask[0]) {
        case '*': point = n.integer == "0" ? "*" : "."; break;
        case 'B': point = " "; break;
        case 'Z': point.clear(); break;
        }
    }
    return point + d;
}

}  // namespace

int CFormatMask::FormatNumber(std::string& text) const {
    text.clear();
    std::string_view v = value;
    if (v.empty()) {
        if (null_blank_) return kFormatted;
        v = "0";
    }
    Number n;
    if (!IsNumberText(v) || !SplitValue(v, n)) return kNotANumber;
    RoundToPositions(n, decimal_mask_.size());

    std::string mask = integer_mask_;
    std::string integer_text = IntegerText(mask, n, comma || written_commas_);
    std::string decimal_text = DecimalText(decimal_mask_, n);

    int result = kFormatted;
    if (integer_text.size() > mask.size()) {
        if (!replace_character.empty()) {
            const std::size_t count = decimal_mask_.empty() ? mask.size() : mask.size() + 1 + decimal_mask_.size();
            text = before_string;
            for (std::size_t i = 0; i < count; ++i) text += replace_character;
            text += after_string;
            return kCutToFit;
        }
        integer_text.erase(0, integer_text.size() - mask.size());
        result = kCutToFit;
    }

    // A blank-filled mask puts the text before right after the blanks.
    const auto last_blank = mask[0] == 'B' ? integer_text.rfind(' ') : std::string::npos;
    integer_text.insert(last_blank == std::string::npos ? 0 : last_blank + 1, before_string);
    // A blank-filled decimal part puts the text after in front of its blanks.
    const auto first_blank =
        !decimal_mask_.empty() && decimal_mask_[0] == 'B' ? decimal_text.find(' ') : std::string::npos;
    decimal_text.insert(first_blank == std::string::npos ? decimal_text.size() : first_blank, after_string);

    text = integer_text + decimal_text;
    return result;
}

}  // namespace fv
