#pragma once
// Reading and writing UTF-8 one character at a time, for the converters of
// this folder. Reading validates strictly: truncated and overlong sequences,
// surrogates and values above U+10FFFF are errors, never passed through.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text::detail {

[[noreturn]] void throw_invalid_utf8(std::size_t position);

// Decodes the character starting at `pos` (which must be inside `s`) and
// moves `pos` past it. Throws TextError naming the byte offset when the bytes
// there are not well-formed UTF-8.
inline char32_t next_code_point(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const std::size_t start = pos;
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // overlong
        if (b0 == 0xED) high = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;   // overlong
        if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        throw_invalid_utf8(start);  // continuation byte, C0/C1 or F5-FF
    }
    if (s.size() - start < static_cast<std::size_t>(length)) throw_invalid_utf8(start);
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(start + i);
        if (i == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) throw_invalid_utf8(start);
        c = (c << 6) | (b & 0x3F);
    }
    pos = start + length;
    return c;
}

// Writes `c` (a valid scalar value) at `out`; returns the end of what it wrote.
inline char* put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

inline void append_utf8(std::string& out, char32_t c) {
    char buffer[4];
    out.append(buffer, put_utf8(buffer, c));
}

}  // namespace platform::text::detail
