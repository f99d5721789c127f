#include "platform/text/cp932.h"

#include <cstdint>
#include <cstdio>

#include "platform/text/cp932_tables.h"
#include "platform/text/utf8.h"

namespace platform::text {

namespace {

using detail::encode_char;

[[noreturn]] void throw_unencodable(char32_t c, std::size_t position) {
    char code_point[16];
    std::snprintf(code_point, sizeof code_point, "U+%04X", static_cast<unsigned>(c));
    throw TextError(std::string("character ") + code_point + " at byte " + std::to_string(position) +
                    " has no code-page-932 form");
}

// Bytes a code of kEncodeTable takes; an unencodable character (code 0)
// counts as its one-byte substitute.
constexpr std::size_t code_width(std::uint16_t code) { return code > 0xFF ? 2 : 1; }

// Calls `visit(width, end)` for each character of a UTF-8 text with its
// code-page-932 width and the offset just past it, until `visit` returns false.
template <class Visit>
void for_each_width(std::string_view utf8, Visit visit) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t width = 1;
        if (static_cast<unsigned char>(utf8[pos]) < 0x80)
            ++pos;
        else
            width = code_width(encode_char(next_code_point(utf8, pos)));
        if (!visit(width, pos)) return;
    }
}

}  // namespace

std::string to_cp932(std::string_view utf8, Unencodable mode) {
    // A code-page-932 form is never longer than the UTF-8 form, so the
    // output is written into one buffer of the input's size.
    std::string out(utf8.size(), '\0');
    char* p = out.data();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            *p++ = static_cast<char>(b);
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t c = next_code_point(utf8, pos);
        const std::uint16_t code = encode_char(c);
        if (code == 0) {
            if (mode == Unencodable::Throw) throw_unencodable(c, start);
            *p++ = kStandIn;
        } else {
            if (code > 0xFF) *p++ = static_cast<char>(code >> 8);
            *p++ = static_cast<char>(code & 0xFF);
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

std::string from_cp932(std::string_view bytes) {
    // Each byte yields at most three bytes of UTF-8 (a half-width katakana).
    std::string out(bytes.size() * 3, '\0');
    char* p = out.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *p++ = static_cast<char>(b);
            ++i;
            continue;
        }
        const int row = detail::lead_row(b);
        if (row < 0) {
            p = put_utf8(p, detail::kSingleByteTable[b]);
            ++i;
            continue;
        }
        // A lead byte without a valid trail byte stands alone, so that the
        // byte after it (a line end, say) is still read as itself.
        if (i + 1 < n && detail::is_trail(static_cast<unsigned char>(bytes[i + 1]))) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const char16_t c = detail::kDoubleByteTable[row * detail::kTrailCount + (trail - detail::kFirstTrail)];
            p = put_utf8(p, c != 0 ? c : detail::kUndefinedCharacter);
            i += 2;
        } else {
            p = put_utf8(p, detail::kUndefinedCharacter);
            ++i;
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

std::optional<std::size_t> cp932_undecodable_at(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const int row = detail::lead_row(static_cast<unsigned char>(bytes[i]));
        if (row < 0) {
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size()) return i;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (!detail::is_trail(trail) ||
            detail::kDoubleByteTable[row * detail::kTrailCount + (trail - detail::kFirstTrail)] == 0)
            return i;
        i += 2;
    }
    return std::nullopt;
}

std::size_t cp932_width(std::string_view utf8) {
    std::size_t total = 0;
    for_each_width(utf8, [&](std::size_t width, std::size_t) {
        total += width;
        return true;
    });
    return total;
}

bool cp932_has(char32_t c) { return c < 0x80 || encode_char(c) != 0; }

bool is_lead_byte(unsigned char byte) { return detail::lead_row(byte) >= 0; }

std::string left_bytes(std::string_view utf8, std::size_t max_bytes) {
    std::size_t total = 0;
    std::size_t end = 0;
    for_each_width(utf8, [&](std::size_t width, std::size_t next) {
        if (total + width > max_bytes) return false;
        total += width;
        end = next;
        return true;
    });
    return std::string(utf8.substr(0, end));
}

}  // namespace platform::text
