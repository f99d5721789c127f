/*
 * Converts UTF-8 to UTF-16 code units and back, either in memory or as little-endian byte pairs.
 * Encoding reads characters through next_code_point, so it follows that function's strict or
 * replacing handling of malformed UTF-8. Decoding shares one template that reads units through an
 * accessor, joins a high surrogate with an immediately following low one, and writes any unpaired
 * surrogate as "?".
 */
#include "platform/text/utf16.h"

namespace platform::text {
namespace {

constexpr char32_t kLoneSurrogate = '?';

bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes `count` code units, the i-th given by `unit(i)`.
template <class Unit>
std::string decode(std::size_t count, Unit unit) {
    std::string out;
    out.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        if (is_high_surrogate(u) && i + 1 < count && is_low_surrogate(unit(i + 1))) {
            // For the units D83C DF38: 0x10000 + (0x3C << 10) + 0x338 = U+1F338.
            append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            // A high surrogate that is not followed by a low one takes up only its own unit, so
            // the next unit is read normally.
            append_utf8(out, is_high_surrogate(u) || is_low_surrogate(u) ? kLoneSurrogate : u);
        }
    }
    return out;
}

}  // namespace

void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // For U+1F338 the value becomes 0xF338, which splits into 0x3C (high unit D83C) and 0x338 (low
    // unit DF38).
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

std::u16string utf8_to_utf16(std::string_view utf8, Malformed mode) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) append_utf16(out, next_code_point(utf8, pos, mode));
    return out;
}

std::string utf16_to_utf8(std::u16string_view units) {
    return decode(units.size(), [&](std::size_t i) { return char32_t{units[i]}; });
}

std::string utf16le_to_utf8(std::string_view bytes) {
    // Halving rounds down, so an odd last byte is never read.
    return decode(bytes.size() / 2, [&](std::size_t i) {
        return char32_t{static_cast<unsigned char>(bytes[2 * i])} |
               char32_t{static_cast<unsigned char>(bytes[2 * i + 1])} << 8;
    });
}

}  // namespace platform::text
