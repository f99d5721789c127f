/*
 * Converts little-endian UTF-16 bytes to UTF-8. utf16le_to_utf8 reads the input as two-byte units
 * and joins each valid high/low surrogate pair into one code point. It turns a lone surrogate into
 * '?' and passes every other code point to append_utf8, which writes its one- to four-byte UTF-8
 * form.
 */
#include "platform/archive/utf16.h"

#include <cstdint>

namespace platform::archive {
namespace {

// The code point's range sets the byte count. For example, U+00E9 (below 0x800) becomes 0xC0|0x03
// = 0xC3, then 0x80|0x29 = 0xA9.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf16le_to_utf8(std::string_view bytes) {
    // Integer division drops an odd trailing byte.
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    };
    std::string out;
    // A single unit yields at most three bytes, and a pair of units yields four, so three bytes
    // per unit is enough.
    out.reserve(units * 3);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            append_utf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            // Skips the low surrogate that was just consumed.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += '?';
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

}  // namespace platform::archive
