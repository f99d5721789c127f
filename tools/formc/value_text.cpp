/*
 * Converts between the attribute strings of the text form and stored values. Integers may be
 * decimal or 0x hexadecimal and are checked against a range. Colours print as six or eight hex
 * digits, byte strings as pairs of hex digits, and texts are checked for a code-page-932 form. The
 * parsers throw FormError with a reason that quotes the input, and HexDigit is the digit decoder
 * that integer and byte parsing share.
 */
#include "tools/formc/value_text.h"

#include <cctype>
#include <cstdio>

#include "platform/text/cp932.h"
#include "tools/formc/form_vocabulary.h"

namespace formc {
namespace {

// Accepts either case and returns 0–15, or -1 so each caller can reject the character with its own
// message.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int64_t ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    const std::string shown(text);
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    // Needs more than two characters, so a bare "0x" is read as decimal and then fails on the 'x'.
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (hex) digits.remove_prefix(2);
    // A lone "-", empty text and a negative hex value such as "-0x10" are all rejected as not
    // integers.
    if (digits.empty() || (hex && negative)) throw FormError("\"" + shown + "\" is not an integer");
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int d = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) throw FormError("\"" + shown + "\" is not an integer");
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        // 2^63 is the magnitude of INT64_MIN, the largest any result can need.
        if (value > (std::uint64_t{1} << 63)) throw FormError("\"" + shown + "\" is out of range");
    }
    std::int64_t result;
    // For a signed 32-bit range a hex value may use all 32 bits: "0xFFFFFFFF" gives 4294967295,
    // and that is reinterpreted as -1, which then passes the range check.
    if (hex && min < 0 && max == INT32_MAX && value <= 0xFFFFFFFFu) {
        result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));  // the bits of a 32-bit member
    } else if (negative) {
        if (value > (std::uint64_t{1} << 63)) throw FormError("\"" + shown + "\" is out of range");
        // 2^63 cannot be negated inside int64, so it maps straight to INT64_MIN.
        result = value == (std::uint64_t{1} << 63) ? INT64_MIN : -static_cast<std::int64_t>(value);
    } else {
        if (value > static_cast<std::uint64_t>(INT64_MAX)) throw FormError("\"" + shown + "\" is out of range");
        result = static_cast<std::int64_t>(value);
    }
    // The range is checked only after the sign is applied: with 0..255, "-0" passes and "256"
    // fails.
    if (result < min || result > max) throw FormError("\"" + shown + "\" is out of range");
    return result;
}

std::string IntegerText(std::int64_t value) { return std::to_string(value); }

std::string ColorText(std::uint32_t value) {
    char text[16];
    // Values up to 0xFFFFFF print six digits (0xFFC8C8 gives "0xFFC8C8"); larger ones print eight
    // (0x01000000 gives "0x01000000").
    std::snprintf(text, sizeof text, value <= 0xFFFFFFu ? "0x%06X" : "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Digits pair up high nibble first, and whitespace is skipped even inside a pair, so "A B" gives
// the single byte 0xAB.
std::string ParseHex(std::string_view text) {
    std::string bytes;
    int high = -1;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        const int d = HexDigit(c);
        if (d < 0) throw FormError(std::string("\"") + c + "\" is not a hexadecimal digit");
        if (high < 0) {
            high = d;
        } else {
            bytes += static_cast<char>(high * 16 + d);
            high = -1;
        }
    }
    // A high nibble still held means a digit had no partner.
    if (high >= 0) throw FormError("an odd number of hexadecimal digits");
    return bytes;
}

// Writes uppercase digits with no separators (byte 0x0A gives "0A"). The unsigned char cast keeps
// bytes of 0x80 and above indexing the table from 8 to F.
std::string HexText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

void CheckStorableText(std::string_view utf8) {
    try {
        // The conversion is run only for its exception; the converted bytes are discarded.
        platform::text::to_cp932(utf8, platform::text::Unencodable::Throw);
    } catch (const platform::text::TextError& e) {
        throw FormError(std::string("the text cannot be stored in code page 932: ") + e.what());
    }
}

// Control bytes below 0x20 and DEL fail first. The rest must survive a round trip through UTF-8,
// and a conversion error yields false rather than an exception.
bool IsPlainText(std::string_view cp932) {
    for (const char c : cp932)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    try {
        return platform::text::to_cp932(platform::text::from_cp932(cp932), platform::text::Unencodable::Throw) == cp932;
    } catch (const platform::text::TextError&) {
        return false;
    }
}

}  // namespace formc
