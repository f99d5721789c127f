#include "engine/format/format_mask.h"

#include <algorithm>

#include "engine/format/format_mask_text.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

constexpr std::string_view kFullWidthK = "Ｋ";

bool AllOf(std::string_view s, char c) {
    return std::all_of(s.begin(), s.end(), [c](char x) { return x == c; });
}

bool IsDigitPosition(char c) { return c == '*' || c == '9' || c == 'B' || c == 'Z'; }

// Integer positions of a mask that starts with 9, B or Z: 9 may always
// follow and then only 9; B and Z only after nothing but themselves
// (9999, BB99, ZZZ9 are valid; Z9Z, ZB, 9B are not).
bool IsValidIntegerMask(std::string_view positions) {
    if (positions.empty()) return false;
    const char first = positions[0];
    if (first != '9' && first != 'B' && first != 'Z') return false;
    std::size_t i = 1;
    if (first != '9') {
        while (i < positions.size() && positions[i] == first) ++i;
    }
    return AllOf(positions.substr(i), '9');
}

// Decimal positions: all equal to the first, which is one of * 9 B Z.
bool IsValidDecimalMask(std::string_view positions) {
    return positions.empty() || (IsDigitPosition(positions[0]) && AllOf(positions, positions[0]));
}

// Mask of "*" positions with at most one point: ***, **.**, *.
bool IsValidCheckProtectMask(std::string_view mask) {
    const auto points = std::count(mask.begin(), mask.end(), '.');
    return points <= 1 && std::all_of(mask.begin(), mask.end(), [](char c) { return c == '*' || c == '.'; });
}

// Masks starting with 9, B or Z. The point may be the second character with
// nothing after it ("9."), but further right it needs decimal positions.
bool IsValidDigitMask(std::string_view mask) {
    const auto point = mask.find('.');
    if (point == std::string_view::npos) return IsValidIntegerMask(mask);
    const std::string_view decimals = mask.substr(point + 1);
    if (point != 1 && decimals.empty()) return false;
    return IsValidIntegerMask(mask.substr(0, point)) && IsValidDecimalMask(decimals);
}

// Thousands commas written into a numeric mask ("ZZZ,ZZ9", "9,999.99"), as a
// designer sees the mask of a field with the comma flag: each stands between
// two integer positions. Removes them and tells whether there were any;
// false for a comma anywhere else.
bool TakeWrittenCommas(std::string& mask, bool& written) {
    const std::size_t end = std::min(mask.find('.'), mask.size());
    if (mask.find(',', end) != std::string::npos) return false;
    std::string positions;
    for (std::size_t i = 0; i < end; ++i) {
        if (mask[i] != ',') {
            positions += mask[i];
            continue;
        }
        if (i == 0 || i + 1 == end || mask[i + 1] == ',') return false;
        written = true;
    }
    mask = positions + mask.substr(end);
    return true;
}

// Full-width K masks: nothing but "Ｋ"; the count is in characters.
std::size_t FullWidthKCount(std::string_view mask) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < mask.size(); i += kFullWidthK.size(), ++count) {
        if (mask.substr(i, kFullWidthK.size()) != kFullWidthK) return 0;
    }
    return count;
}

std::size_t Cp932Length(std::string_view text) {
    try {
        return platform::text::cp932_width(text);
    } catch (const platform::text::TextError&) {
        return CFormatMask::kMaxMaskLength + 1;  // not a text: never a mask
    }
}

}  // namespace

int CFormatMask::Parse(std::string_view mask_text) {
    integer_mask_.clear();
    decimal_mask_.clear();
    mask_length_ = 0;
    written_commas_ = false;

    const std::string upper = UpperCaseMask(mask_text);
    if (upper.empty() || Cp932Length(upper) > kMaxMaskLength) return kInvalidMask;

    switch (upper[0]) {
    case '*':
    case '9':
    case 'B':
    case 'Z': {
        std::string positions = upper;
        if (!TakeWrittenCommas(positions, written_commas_)) return kInvalidMask;
        const bool valid = positions[0] == '*' ? IsValidCheckProtectMask(positions) : IsValidDigitMask(positions);
        if (!valid) return kInvalidMask;
        const auto point = positions.find('.');
        integer_mask_ = positions.substr(0, point);
        if (point != std::string::npos) decimal_mask_ = positions.substr(point + 1);
        return kNumericMask;
    }
    case 'A':
    case 'N':
    case 'X':
        if (!AllOf(upper, upper[0])) return kInvalidMask;
        char_class_ = upper[0] == 'A' ? CharClass::A : upper[0] == 'N' ? CharClass::N : CharClass::X;
        mask_length_ = upper.size();
        return kCharacterMask;
    default:
        mask_length_ = FullWidthKCount(upper);
        if (mask_length_ == 0) return kInvalidMask;
        char_class_ = CharClass::K;
        return kCharacterMask;
    }
}

int CFormatMask::FormatValue(std::string& text) {
    text.clear();
    switch (Parse(mask)) {
    case kNumericMask: return FormatNumber(text);
    case kCharacterMask: return FormatCharacters(text);
    default: return kInvalidMask;
    }
}

std::size_t InsertValueCommas(std::string& value_text) {
    const auto point = value_text.find('.');
    const std::size_t end = point == std::string::npos ? value_text.size() : point;
    // A sign is no digit: "-123" stays "-123", not "-,123".
    const std::size_t start = !value_text.empty() && (value_text[0] == '-' || value_text[0] == '+') ? 1 : 0;
    if (end - start > 3) {
        value_text = value_text.substr(0, start) +
                     GroupThousands(std::string_view(value_text).substr(start, end - start)) + value_text.substr(end);
    }
    return value_text.size();
}

}  // namespace fv
