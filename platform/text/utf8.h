#pragma once
// UTF-8 one character at a time: the program's one reader and writer of
// UTF-8, on which the code-page, width and UTF-16 converters build.
//
// Reading is strict: a truncated or overlong sequence, a surrogate
// (U+D800-U+DFFF) and a value above U+10FFFF are malformed. The caller
// chooses what becomes of malformed bytes (Malformed).

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

enum class Malformed {
    Throw,    // TextError naming the byte offset
    Replace,  // U+FFFD for the one byte that starts no well-formed sequence;
              // reading goes on with the byte after it
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

namespace detail {

[[noreturn]] void throw_invalid_utf8(std::size_t position);

// The code point of the well-formed sequence at `pos` (inside `s`) and its
// length; length 0 when the bytes there are malformed.
inline char32_t decode_utf8(std::string_view s, std::size_t pos, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    length = 0;
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    std::size_t n;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // overlong
        if (b0 == 0xED) high = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;   // overlong
        if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;  // continuation byte, C0/C1 or F5-FF
    }
    if (s.size() - pos < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const unsigned char b = byte(pos + i);
        if (i == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    length = n;
    return c;
}

}  // namespace detail

// Decodes the character starting at `pos` (which must be inside `s`) and
// moves `pos` past it. Malformed bytes there throw TextError naming the
// byte offset, or (Replace) give U+FFFD and move `pos` by one byte.
inline char32_t next_code_point(std::string_view s, std::size_t& pos, Malformed mode = Malformed::Throw) {
    std::size_t length;
    const char32_t c = detail::decode_utf8(s, pos, length);
    if (length == 0) {
        if (mode == Malformed::Throw) detail::throw_invalid_utf8(pos);
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return c;
}

// Whether the whole text is well-formed UTF-8.
inline bool is_well_formed_utf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t length;
        detail::decode_utf8(s, pos, length);
        if (length == 0) return false;
        pos += length;
    }
    return true;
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

// The UTF-8 form of one character.
inline std::string utf8_of(char32_t c) {
    std::string out;
    append_utf8(out, c);
    return out;
}

}  // namespace platform::text
