// Character masks: the value is cut to a width budget. Widths are in units
// where a half-width character of the field's font counts 2, so that a
// full-width character counts 4 (ratio 2:1) or 3 (ratio 3:2); class N counts
// characters, whatever their width.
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
    return cut ? kCutToFit : kFormatted;
}

}  // namespace fv
