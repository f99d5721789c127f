// Character masks: the value is cut to a width budget. Widths are in units
// where a half-width character of the field's font counts 2, so that a
// full-width character counts 4 (ratio 2:1) or 3 (ratio 3:2); class N counts
// characters, whatever their width. A number is never cut: without its
// leading digits or its sign it would print another amount, so it stays
// whole and the field shrinks or overflows it instead.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/format_mask.h"
#include "engine/format/format_mask_text.h"

namespace fv {
namespace {

struct WidthRule {
    std::size_t budget;
    std::size_t half_unit;
    std::size_t full_unit;
};

// The longest run of characters, from the start (or from the end when
// `from_right`), whose units stay within the budget; `cut` tells whether
// anything was left out.
std::string TruncateByWidth(const std::vector<MaskChar>& chars, const WidthRule& rule, bool from_right, bool& cut) {
    std::size_t used = 0;
    std::size_t kept = 0;
    for (; kept < chars.size(); ++kept) {
        const MaskChar& c = chars[from_right ? chars.size() - 1 - kept : kept];
        const std::size_t unit = c.full_width ? rule.full_unit : rule.half_unit;
        if (used + unit > rule.budget) break;
        used += unit;
    }
    cut = kept < chars.size();
    const std::size_t first = from_right ? chars.size() - kept : 0;
    std::string out;
    for (std::size_t i = first; i < first + kept; ++i) out.append(chars[i].bytes);
    return out;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A number as a program hands it to a field already formatted: blanks
// around it, an optional pair of parentheses, a sign, digits with thousands
// commas ("-1,999,999,999,998", "(12,000)", "1,234 "), decimals after a point.
bool IsFormattedNumber(std::string_view v) {
    auto skip_blanks = [&v] {
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    };
    skip_blanks();
    if (v.size() >= 2 && v.front() == '(' && v.back() == ')') v = v.substr(1, v.size() - 2);
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
    if (v.empty() || !IsAsciiDigit(v.front())) return false;
    const std::size_t point = v.find('.');
    const std::string_view integer = v.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : v.substr(point + 1);
    for (const char c : integer)
        if (!IsAsciiDigit(c) && c != ',') return false;
    for (const char c : decimals)
        if (!IsAsciiDigit(c)) return false;
    return true;
}

}  // namespace

int CFormatMask::FormatCharacters(std::string& text) const {
    text.clear();
    if (value.empty()) return kFormatted;

    const bool two_to_one = character_ratio == 0;
    const std::size_t n = mask_length_;
    WidthRule rule{};
    switch (char_class_) {
    case CharClass::X: rule = {n * 2, 2, 4}; break;
    case CharClass::A: rule = {n * 2, 2, two_to_one ? 4u : 3u}; break;
    case CharClass::K: rule = two_to_one ? WidthRule{n * 4, 2, 4} : WidthRule{n * 3, 2, 3}; break;
    case CharClass::N: rule = {n, 1, 1}; break;
    }

    // A right-aligned or reversed field keeps the end of its text.
    const bool from_right = alignment == kAlignRight || reverse;
    bool cut = false;
    text = TruncateByWidth(SplitMaskChars(value), rule, from_right, cut);
    if (cut && IsFormattedNumber(value)) {
        text = value;
        return kFormatted;
    }
    return cut ? kCutToFit : kFormatted;
}

}  // namespace fv
