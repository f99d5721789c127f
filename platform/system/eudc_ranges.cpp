/*
 * Reads inclusive code ranges from one registry string when the object is built, and answers
 * whether a character code falls in any of them. The string is a comma-separated list of
 * hexadecimal low-high pairs; a pair that does not parse is skipped.
 */
#include "platform/system/eudc_ranges.h"

#include <cctype>
#include <optional>
#include <string>

#include "platform/log/log.h"
#include "platform/registry/registry.h"

namespace fv {
namespace {

// A hexadecimal number as the C library's "%x" reads it: leading blanks, an
// optional "0x", at least one digit; whatever follows is ignored.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") i += 2;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        value = value * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        // A value beyond 32 bits gives nothing rather than wrapping.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Blanks, or a bare 0x, with no digits after them are not a number.
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

CEudcRanges::CEudcRanges() {
    try {
        if (auto text = platform::registry::get_string(kRegistryKey, kValueName)) ranges_ = ParseRanges(*text);
    } catch (const std::exception& e) {
        // An unreadable registry leaves no ranges, so nothing counts as external.
        platform::log::write("system", std::string("no external-character ranges: ") + e.what());
    }
}

std::vector<CEudcRanges::Range> CEudcRanges::ParseRanges(std::string_view text) {
    std::vector<Range> ranges;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hyphen = text.find('-', pos);
        if (hyphen == std::string_view::npos) break;
        // Each pair ends at the first comma after its hyphen, or at the end of the text.
        const std::size_t comma = text.find(',', hyphen);
        const auto low = ParseHex(text.substr(pos, hyphen - pos));
        const auto high = ParseHex(
            text.substr(hyphen + 1, comma == std::string_view::npos ? std::string_view::npos : comma - hyphen - 1));
        // A pair with a side that fails to parse is dropped and reading goes on:
        // F040-F9FC,zz-1,1-2 gives two ranges.
        if (low && high) ranges.push_back({*low, *high});
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return ranges;
}

bool CEudcRanges::Contains(std::int32_t code) const {
    for (const Range& r : ranges_)
        if (static_cast<std::int64_t>(r.low) <= code && code <= static_cast<std::int64_t>(r.high)) return true;
    return false;
}

}  // namespace fv
